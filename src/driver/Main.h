// Program entry: reads the switches and file names, checks one file or runs the
// interactive re-check loop, and turns uncaught failures into a message on
// standard error and exit status 1.
#pragma once

namespace provana::driver {

int main(int argc, char** argv);

}  // namespace provana::driver
