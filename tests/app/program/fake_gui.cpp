// fake_gui.cpp: a stand-in desktop library for the loader's tests: it prints how many
// arguments it was given and ends with status 7.
#include <cstdio>

extern "C" int vyk_gui_main(int argc, char** argv) {
  std::printf("desktop %d %s\n", argc, argc > 1 ? argv[1] : "");
  return 7;
}
