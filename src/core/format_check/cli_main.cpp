// cli_main.cpp: the `format-check` executable; it only forwards to the engine.
#include <iostream>
#include <string>
#include <vector>

#include "core/format_check/format_check.h"

int main(int argc, char** argv) {
  return format_check::main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
