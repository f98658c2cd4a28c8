// tcl_bridge.h: how C++ talks to the Tcl interpreter. Commands go over as lists of
// words (Tcl_EvalObjv), never as pasted script text, so a path holding "[", "$" or a
// blank reaches Tcl as one plain word. Every text crosses between the two sides through
// Tcl's own utf-8 converters: Tcl keeps a character beyond U+FFFF (𠮷, an emoji) as two
// surrogate halves, which raw bytes would carry over as six bytes of garbage. The post
// queue hands work to the interpreter's thread from any thread, in the order posted.
#pragma once

#include <tcl.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gui::tcl {

struct TclError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A new Tcl value holding the UTF-8 text `s`.
Tcl_Obj* new_obj(std::string_view s);
/// The text of a Tcl value as UTF-8.
std::string text_of(Tcl_Obj* obj);
/// Sets the interpreter's result to the UTF-8 text `s`.
void set_result(Tcl_Interp* interp, std::string_view s);

/// Runs one command given as words; returns its result. Throws TclError with Tcl's
/// message on failure.
std::string call(Tcl_Interp* interp, std::initializer_list<std::string_view> words);
std::string call(Tcl_Interp* interp, const std::vector<std::string>& words);
/// As `call`, but a failure gives nullopt-like false and leaves `out` untouched.
bool try_call(Tcl_Interp* interp, std::initializer_list<std::string_view> words, std::string* out = nullptr);

/// A Tcl list of the given elements, as its canonical text (for option values).
std::string list(std::initializer_list<std::string_view> items);
/// The elements of a Tcl list.
std::vector<std::string> split_list(Tcl_Interp* interp, std::string_view text);

void set_var(Tcl_Interp* interp, std::string_view name, std::string_view value);
std::string get_var(Tcl_Interp* interp, std::string_view name);

/// One FIFO queue of closures run on the thread that made it, for posts from any
/// thread, that one included. After `close` further posts are dropped and closures
/// still queued never run. A closure that throws is reported and the queue goes on.
class PostQueue {
 public:
  PostQueue();  // on the interpreter's thread
  void post(std::function<void()> fn);
  void close();
  bool closed() const { return closed_.load(); }
  /// Where a throwing closure's message goes (stderr by default).
  void on_error(std::function<void(const std::string&)> sink) { error_sink_ = std::move(sink); }

 private:
  static int run_event(Tcl_Event* ev, int flags);
  Tcl_ThreadId owner_;
  std::atomic<bool> closed_{false};
  std::function<void(const std::string&)> error_sink_;
};

}  // namespace gui::tcl
