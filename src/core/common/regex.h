// regex.h: one thin wrapper over PCRE2 with Unicode semantics (PCRE2_UTF|PCRE2_UCP),
// so that \d takes full-width digits and \s takes U+3000. Compile patterns once
// (function-local `static const rx::Regex`); one pattern may be used from several
// threads at once. Positions in Match count code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rx {

enum Flags : unsigned {
  NONE = 0,
  IGNORECASE = 1u << 0,
  MULTILINE = 1u << 1,
  DOTALL = 1u << 2,
  VERBOSE = 1u << 3,
};

/// One match: the whole match is group 0. A group that did not take part is unset.
/// It keeps its own copy of the matched stretch of the subject, so it stays valid after
/// the subject is gone.
class Match {
 public:
  /// Text of group `i`; "" when the group did not take part.
  std::string group(std::size_t i = 0) const;
  /// Text of a named group; "" when unset or unknown.
  std::string group(std::string_view name) const;
  bool has(std::size_t i) const;
  /// Code-point positions of group `i` in the subject (-1 when unset).
  long start(std::size_t i = 0) const;
  long end(std::size_t i = 0) const;
  /// Byte positions of group `i` in the subject (npos when unset).
  std::size_t byte_start(std::size_t i = 0) const;
  std::size_t byte_end(std::size_t i = 0) const;
  std::size_t group_count() const { return spans_.size(); }

 private:
  friend class Regex;
  std::string text_;          // the subject from the first group's start to the last group's end
  std::size_t base_byte_ = 0;  // where text_ begins in the subject, in bytes
  std::size_t base_cp_ = 0;    // and in code points
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // byte spans in the subject, npos when unset
  std::shared_ptr<const void> code_;  // the pattern, kept only when it names groups
};

/// A compiled pattern. Construction with an invalid pattern throws std::invalid_argument
/// (patterns are program text, so that is a programming error). Matching never throws:
/// a resource limit or invalid subject counts as "no match". A walk over all matches
/// (find_all, count, replace, split) checks the subject's UTF-8 once, not at every match,
/// so its cost stays linear in the subject for a pattern that is linear itself.
class Regex {
 public:
  explicit Regex(std::string_view pattern, unsigned flags = NONE);

  /// First match anywhere at or after code point `start_cp`.
  std::optional<Match> search(std::string_view s, std::size_t start_cp = 0) const;
  /// Match that must begin at the first character.
  std::optional<Match> match(std::string_view s) const;
  /// Match that must cover the whole text.
  std::optional<Match> fullmatch(std::string_view s) const;
  /// Whether search finds a match; builds no Match.
  bool test(std::string_view s) const;
  /// Every non-overlapping match, left to right.
  std::vector<Match> find_all(std::string_view s) const;
  std::size_t count(std::string_view s) const;
  /// Replaces every match (or the first `max_count` when non-zero) by the callback's text.
  std::string replace(std::string_view s, const std::function<std::string(const Match&)>& fn,
                      std::size_t max_count = 0) const;
  /// Replaces with a template: \1..\9 and \g<name> insert groups.
  std::string replace(std::string_view s, std::string_view repl, std::size_t max_count = 0) const;
  /// Splits at every match (groups are not included).
  std::vector<std::string> split(std::string_view s) const;

 private:
  struct Scan;
  bool exec(Scan& scan, std::size_t start_byte, unsigned options) const;
  Match match_of(Scan& scan) const;
  std::optional<Match> exec_once(std::string_view s, std::size_t start_byte, unsigned options) const;
  /// Calls `fn` with the walk after every non-overlapping match, left to right, until it
  /// returns false; `fn` builds a Match only when it needs one.
  void each_match(std::string_view s, const std::function<bool(Scan&)>& fn) const;
  std::shared_ptr<const void> code_;
};

/// Subject bytes that matching on this thread has handed to the UTF-8 check so far.
/// Tests and benchmarks read it to show that a walk over many matches checks its
/// subject once.
std::uint64_t utf_checked_bytes();

/// Escapes a literal for use inside a pattern.
std::string escape(std::string_view literal);

}  // namespace rx
