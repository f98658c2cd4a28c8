// cli_main.cpp: the headings-fix executable; it only forwards to the engine.
#include <iostream>
#include <string>
#include <vector>

#include "core/headings_fix/headings_fix.h"

int main(int argc, char** argv) {
  return headings_fix::main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
