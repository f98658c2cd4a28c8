// vyk-web: the loopback web host as a program of its own.
#include <filesystem>
#include <iostream>

#include "app/web/web.h"

int main(int argc, char** argv) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  try {
    return web::main(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                     web::installed_config(exe.parent_path()));
  } catch (const std::exception& e) {  // cannot bind, cannot start the browser
    std::cerr << "vyk-web: " << e.what() << std::endl;
    return 1;
  }
}
