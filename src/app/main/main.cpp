// main.cpp: the `vyk` program. A first argument that is a command word runs the command
// line and exits with its code; "--help", "-h" and "--version" print the usage or the
// version; anything else opens the desktop window.
#include <iostream>
#include <string>
#include <vector>

#include "app/boot/docx_boot.h"
#include "app/cli/cli.h"
#include "app/main/desktop_loader.h"
#include "app/process/process.h"

int main(int argc, char** argv) {
  proc::set_args(std::vector<std::string>(argv, argv + argc));
  try {
    docx_boot::locator().apply();
  } catch (...) {
    // Start-up never stops the program; selfcheck shows the locator's state.
  }
  const std::vector<std::string> rest(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (cli::wants_cli(rest)) return cli::main(rest);
  if (cli::wants_info(rest)) return cli::print_info(rest, std::cout);
  return desktop::run(desktop::library_candidates(proc::executable_dir()), argc, argv, std::cerr);
}
