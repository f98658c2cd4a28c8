// vyk-web: the loopback web host as a program of its own.
#include <iostream>

#include "app/assetpath/assetpath.h"
#include "app/web/web.h"

int main(int argc, char** argv) {
  try {
    return web::main(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                     web::installed_config(assetpath::package_dir()));
  } catch (const std::exception& e) {  // cannot bind, cannot start the browser
    std::cerr << "vyk-web: " << e.what() << std::endl;
    return 1;
  }
}
