// failure.cpp: type names through the C++ ABI's demangler, and the unwinding notes.
#include "app/failure/failure.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace failure {

// Renders exceptions as text and gathers the names of the functions they unwind through. An
// Entry's destructor notes its name in a per-thread list, which clear_trace empties before the
// guarded work and peek_trace or take_trace reads afterwards for trace_text.
std::string type_name(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}

std::string describe(const std::exception& e) { return type_name(e) + ": " + e.what(); }

std::string repr(const std::exception& e) {
  std::string out = type_name(e) + "(\"";
  for (const char* p = e.what(); *p; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    out += *p;
  }
  return out + "\")";
}

static std::vector<std::string>& noted() {
  thread_local std::vector<std::string> names;
  return names;
}

Entry::Entry(const char* name) : name_(name), uncaught_(std::uncaught_exceptions()) {}

Entry::~Entry() {
  // Comparing with the count at construction keeps an Entry made during another unwinding from
  // noting its name on a normal return.
  if (std::uncaught_exceptions() > uncaught_) noted().push_back(name_);
}

void clear_trace() { noted().clear(); }

// Inner entries are destroyed first, so reversing puts the outermost name first.
std::vector<std::string> peek_trace() { return {noted().rbegin(), noted().rend()}; }

std::vector<std::string> take_trace() {
  std::vector<std::string> out = peek_trace();
  noted().clear();
  return out;
}

std::string trace_text(const std::string& caller, const std::vector<std::string>& inner, const std::exception& e,
                       std::size_t max_entries) {
  std::vector<std::string> entries{caller};
  entries.insert(entries.end(), inner.begin(), inner.end());
  // The caller counts towards the limit: with 8, at most seven inner names remain, the innermost
  // being cut.
  entries.resize(std::min(entries.size(), max_entries));
  std::string out = "Trace (from the caller inward):\n";
  for (const auto& name : entries) out += "  in " + name + "\n";
  return out + describe(e) + "\n";
}

}  // namespace failure
