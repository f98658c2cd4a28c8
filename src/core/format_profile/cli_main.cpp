// cli_main.cpp: the `format-profile` executable; it only forwards to the engine.
#include <iostream>
#include <string>
#include <vector>

#include "core/format_profile/format_profile.h"

int main(int argc, char** argv) {
  return format_profile::main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
