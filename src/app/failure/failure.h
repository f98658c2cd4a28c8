// failure.h: how the program describes a failure it reports: the failure's type name,
// its representation, and a short call trace. Functions that a trace should name hold a
// `failure::Entry`; when a failure unwinds through them they note their names, and the
// place that catches it takes the trace with `take_trace`.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace failure {

/// The failure's type name, namespace included ("docx::PackageError").
std::string type_name(const std::exception& e);
/// "%s: %s": type name and message.
std::string describe(const std::exception& e);
/// Type name and the quoted message: DocumentError("no main document part").
std::string repr(const std::exception& e);

/// Notes its name when a failure unwinds through it.
class Entry {
 public:
  explicit Entry(const char* name);
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

 private:
  const char* name_;
  int uncaught_;
};

/// Forgets the names noted so far on this thread (call before the guarded work).
void clear_trace();
/// The names noted since clear_trace, outermost first, and forgets them.
std::vector<std::string> take_trace();
/// The same names, kept for a later take_trace.
std::vector<std::string> peek_trace();

/// The trace as text: "Trace (from the caller inward):", one line "  in NAME" per call
/// entry (`caller` first, then `inner`), at most `max_entries`, then the line
/// type name ": " message.
std::string trace_text(const std::string& caller, const std::vector<std::string>& inner, const std::exception& e,
                       std::size_t max_entries);

}  // namespace failure
