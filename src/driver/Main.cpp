#include "driver/Main.h"

namespace provana::driver {

int main(int, char**) { return 0; }

}  // namespace provana::driver
