// tk_stub.cpp: stands in for the Tk library that a desktop library needs; the loader's
// tests copy the needing library without it.
extern "C" int vyk_tk_stub_present() { return 1; }
