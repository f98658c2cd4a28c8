// cli_main.cpp: the ref-reformat executable; it only forwards to the engine.
#include <iostream>
#include <string>
#include <vector>

#include "core/ref_reformat/ref_reformat.h"

int main(int argc, char** argv) {
  return ref_reformat::main(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
