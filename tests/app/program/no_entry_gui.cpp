// no_entry_gui.cpp: a library named like the desktop library that lacks its entry point.
extern "C" int something_else() { return 0; }
