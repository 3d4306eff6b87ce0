#include "driver/Main.h"

int main(int argc, char** argv) { return provana::driver::main(argc, argv); }
