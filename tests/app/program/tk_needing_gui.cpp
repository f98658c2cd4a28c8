// tk_needing_gui.cpp: a stand-in desktop library that needs a library named like Tk's,
// found only beside itself.
#include <cstdio>

extern "C" int vyk_tk_stub_present();

extern "C" int vyk_gui_main(int, char**) {
  std::printf("desktop with tk %d\n", vyk_tk_stub_present());
  return 7;
}
