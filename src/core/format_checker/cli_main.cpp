// cli_main.cpp: the `format-checker` executable; it only forwards to the engine.
#include <iostream>
#include <string>
#include <vector>

#include "core/format_checker/report.h"

int main(int argc, char** argv) {
  return format_checker::main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
