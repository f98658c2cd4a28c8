/*
 * Turns C++ strings into Tcl values and back, runs commands built from them, and passes closures
 * to the interpreter's thread. All text goes through new_obj and text_of, and both forms of call,
 * as well as try_call, run through eval_words and differ in how they report failure. The
 * interpreter holds a single result, so it is copied out before another command can replace it.
 * PostQueue is separate from this: it wraps each closure in a Tcl event, which the owning thread's
 * event loop later hands to run_event.
 */
#include "gui/desktop/tcl_bridge.h"

#include <iostream>
#include <memory>

namespace gui::tcl {

// The utf-8 encoding, looked up once and kept for the process.
static Tcl_Encoding utf8() {
  static const Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
  return enc;
}

// The value starts with no references: the receiver must take one, as a list or the interpreter's
// result does, or the caller must count it.
Tcl_Obj* new_obj(std::string_view s) {
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(utf8(), s.data(), static_cast<int>(s.size()), &ds);
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return obj;
}

std::string text_of(Tcl_Obj* obj) {
  int len = 0;
  const char* bytes = Tcl_GetStringFromObj(obj, &len);
  Tcl_DString ds;
  Tcl_UtfToExternalDString(utf8(), bytes, len, &ds);
  std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return out;
}

void set_result(Tcl_Interp* interp, std::string_view s) { Tcl_SetObjResult(interp, new_obj(s)); }

static Tcl_Obj* word(std::string_view s) { return new_obj(s); }

// One template serves both the initializer list and the vector. Each word is held by a reference
// during the call, since the command may drop its own. Global evaluation keeps variable names
// independent of any Tcl procedure that is running.
template <class Words>
static int eval_words(Tcl_Interp* interp, const Words& words) {
  std::vector<Tcl_Obj*> objs;
  objs.reserve(words.size());
  for (const auto& w : words) {
    Tcl_Obj* o = word(w);
    Tcl_IncrRefCount(o);
    objs.push_back(o);
  }
  const int rc = Tcl_EvalObjv(interp, static_cast<int>(objs.size()), objs.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objs) Tcl_DecrRefCount(o);
  return rc;
}

static std::string result(Tcl_Interp* interp) { return text_of(Tcl_GetObjResult(interp)); }

std::string call(Tcl_Interp* interp, std::initializer_list<std::string_view> words) {
  if (eval_words(interp, words) != TCL_OK) throw TclError(result(interp));
  return result(interp);
}

std::string call(Tcl_Interp* interp, const std::vector<std::string>& words) {
  if (eval_words(interp, words) != TCL_OK) throw TclError(result(interp));
  return result(interp);
}

bool try_call(Tcl_Interp* interp, std::initializer_list<std::string_view> words, std::string* out) {
  if (eval_words(interp, words) != TCL_OK) {
    // Clears the error message, so it cannot turn up as the result of a command handler that chose
    // to ignore the failure.
    Tcl_ResetResult(interp);
    return false;
  }
  if (out) *out = result(interp);
  return true;
}

// Elements are quoted where needed: ".a" and "b c" become ".a {b c}".
std::string list(std::initializer_list<std::string_view> items) {
  Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(l);
  for (std::string_view it : items) Tcl_ListObjAppendElement(nullptr, l, word(it));
  std::string text = text_of(l);
  Tcl_DecrRefCount(l);
  return text;
}

std::vector<std::string> split_list(Tcl_Interp* interp, std::string_view text) {
  Tcl_Obj* l = word(text);
  Tcl_IncrRefCount(l);
  int n = 0;
  Tcl_Obj** elems = nullptr;
  std::vector<std::string> out;
  // Text that is not a valid list gives an empty vector. The elements belong to `l`, so they are
  // copied before it is released.
  if (Tcl_ListObjGetElements(interp, l, &n, &elems) == TCL_OK)
    for (int i = 0; i < n; ++i) out.push_back(text_of(elems[i]));
  Tcl_DecrRefCount(l);
  return out;
}

void set_var(Tcl_Interp* interp, std::string_view name, std::string_view value) {
  const std::string n(name);
  Tcl_SetVar2Ex(interp, n.c_str(), nullptr, word(value), TCL_GLOBAL_ONLY);
}

std::string get_var(Tcl_Interp* interp, std::string_view name) {
  const std::string n(name);
  Tcl_Obj* v = Tcl_GetVar2Ex(interp, n.c_str(), nullptr, TCL_GLOBAL_ONLY);
  // An unset variable and an empty one both read as "".
  return v ? text_of(v) : "";
}

namespace {
// Tcl frees the event record itself (ckfree) once it has run; the closure is ours.
struct PostedEvent {
  // Must stay the first member: Tcl passes back a pointer to the header, and run_event casts it to
  // the whole record.
  Tcl_Event header;
  PostQueue* queue;
  std::function<void()>* fn;
};
}  // namespace

PostQueue::PostQueue() : owner_(Tcl_GetCurrentThread()) {
  error_sink_ = [](const std::string& msg) { std::cerr << "vyk: posted work failed: " << msg << std::endl; };
}

void PostQueue::post(std::function<void()> fn) {
  if (closed_) return;
  // Tcl releases this memory without running destructors, which is why the closure is held by
  // pointer.
  auto* ev = static_cast<PostedEvent*>(static_cast<void*>(ckalloc(sizeof(PostedEvent))));
  ev->header.proc = &PostQueue::run_event;
  ev->header.nextPtr = nullptr;
  ev->queue = this;
  ev->fn = new std::function<void()>(std::move(fn));
  Tcl_ThreadQueueEvent(owner_, &ev->header, TCL_QUEUE_TAIL);
  // Wakes the owner if it is waiting for events; queueing alone does not.
  Tcl_ThreadAlert(owner_);
}

void PostQueue::close() { closed_ = true; }

int PostQueue::run_event(Tcl_Event* header, int /*flags*/) {
  auto* ev = reinterpret_cast<PostedEvent*>(header);
  // Takes ownership before the closed check, so a closure that is skipped is freed as well.
  std::unique_ptr<std::function<void()>> fn(ev->fn);
  PostQueue* q = ev->queue;
  if (q->closed_) return 1;
  // No exception may pass through Tcl's C frames.
  try {
    (*fn)();
  } catch (const std::exception& e) {
    q->error_sink_(e.what());
  } catch (...) {
    q->error_sink_("unknown error");
  }
  // 1 tells Tcl the event is done; 0 would keep it queued and run it again with its closure
  // already freed.
  return 1;
}

}  // namespace gui::tcl
