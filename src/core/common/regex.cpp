#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/common/regex.h"

#include <pcre2.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "core/common/unicode.h"

namespace rx {

namespace {
constexpr std::size_t NPOS = std::string::npos;
// Bounds the work any one match may do, so that hostile text cannot make a
// pattern run for minutes; hitting them counts as "no match".
constexpr uint32_t MATCH_LIMIT = 5'000'000;
constexpr uint32_t DEPTH_LIMIT = 100'000;
// Pairs of a fresh match data block: enough for every pattern of the program, so that
// blocks are made once per thread and never grown in practice.
constexpr uint32_t MIN_PAIRS = 16;

thread_local std::uint64_t tl_utf_checked_bytes = 0;

pcre2_code* compile(std::string_view pattern, uint32_t options, int& err, PCRE2_SIZE& off) {
  return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &err, &off, nullptr);
}

pcre2_code* compile_or_throw(std::string_view pattern, uint32_t options) {
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code = compile(pattern, options, err, off);
  if (!code) {
    PCRE2_UCHAR buf[256];
    pcre2_get_error_message(err, buf, sizeof buf);
    throw std::invalid_argument("bad pattern at " + std::to_string(off) + ": " +
                                reinterpret_cast<const char*>(buf) + " in " + std::string(pattern));
  }
  return code;
}

// A compiled pattern. The JIT takes no anchoring options at match time (pcre2_match
// then falls back to the interpreter), so match() and fullmatch() use the same pattern
// compiled anchored, made on first use since most patterns are used one way only.
struct Pattern {
  struct Anchored {
    std::once_flag once;
    pcre2_code* code = nullptr;  // JIT-compiled; nullptr when the JIT failed
  };

  Pattern(std::string_view pattern, uint32_t compile_options)
      : text(pattern), options(compile_options), code(compile_or_throw(pattern, compile_options)) {
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    pairs = groups + 1;
    uint32_t names = 0;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &names);
    has_names = names > 0;
    jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;  // else the interpreter does it all
  }
  ~Pattern() {
    for (Anchored* a : {&starts, &spans})
      if (a->code) pcre2_code_free(a->code);
    pcre2_code_free(code);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The JIT form for the anchoring options PCRE2_ANCHORED (with PCRE2_ENDANCHORED or
  // not); nullptr when there is none. Never throws: matching never does.
  const pcre2_code* anchored(uint32_t anchoring) const {
    if (!jit) return nullptr;
    Anchored& a = anchoring & PCRE2_ENDANCHORED ? spans : starts;
    std::call_once(a.once, [&] {
      int err = 0;
      PCRE2_SIZE off = 0;
      pcre2_code* c = compile(text, options | anchoring, err, off);
      if (c && pcre2_jit_compile(c, PCRE2_JIT_COMPLETE) == 0) a.code = c;
      else if (c) pcre2_code_free(c);
    });
    return a.code;
  }

  std::string text;
  uint32_t options;
  pcre2_code* code;  // as written, JIT-compiled when the JIT is there
  uint32_t pairs = 1;  // capture groups and the whole match
  bool has_names = false;
  bool jit = false;
  mutable Anchored starts, spans;  // anchored at the start; at both ends
};

const Pattern& as_pattern(const std::shared_ptr<const void>& p) { return *static_cast<const Pattern*>(p.get()); }

// The limits, the same for every match; pcre2_match only reads a match context, so one
// serves every thread.
pcre2_match_context* limits() {
  static pcre2_match_context* const CONTEXT = [] {
    pcre2_match_context* mc = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(mc, MATCH_LIMIT);
    pcre2_set_depth_limit(mc, DEPTH_LIMIT);
    return mc;
  }();
  return CONTEXT;
}

// Match data blocks of this thread, reused from call to call. A walk holds one while its
// callback may run another pattern on the same thread, so a thread may hold several.
class MatchDataPool {
 public:
  MatchDataPool() = default;
  MatchDataPool(const MatchDataPool&) = delete;
  MatchDataPool& operator=(const MatchDataPool&) = delete;
  ~MatchDataPool() {
    for (pcre2_match_data* md : free_) pcre2_match_data_free(md);
  }
  pcre2_match_data* take(uint32_t pairs) {
    if (!free_.empty()) {
      pcre2_match_data* md = free_.back();
      free_.pop_back();
      if (pcre2_get_ovector_count(md) >= pairs) return md;
      pcre2_match_data_free(md);
    }
    return pcre2_match_data_create(std::max(pairs, MIN_PAIRS), nullptr);
  }
  void give(pcre2_match_data* md) { free_.push_back(md); }

 private:
  std::vector<pcre2_match_data*> free_;
};

thread_local MatchDataPool tl_match_data;

}  // namespace

std::uint64_t utf_checked_bytes() { return tl_utf_checked_bytes; }

Regex::Regex(std::string_view pattern, unsigned flags) {
  uint32_t opts = PCRE2_UTF | PCRE2_UCP;
  if (flags & IGNORECASE) opts |= PCRE2_CASELESS;
  if (flags & MULTILINE) opts |= PCRE2_MULTILINE;
  if (flags & DOTALL) opts |= PCRE2_DOTALL;
  if (flags & VERBOSE) opts |= PCRE2_EXTENDED;
  code_ = std::make_shared<const Pattern>(pattern, opts);
}

// One subject under one pattern: a match data block borrowed from the thread for the
// walk, and only the first call lets PCRE2 check the subject's UTF-8. Later calls start
// at the end of a match or one code point further, both boundaries inside a subject
// already found valid, so PCRE2_NO_UTF_CHECK is safe there and keeps a walk over k
// matches O(n), not O(n * k).
struct Regex::Scan {
  Scan(const Pattern& p, std::string_view s) : pattern(p), subject(s), md(tl_match_data.take(p.pairs)) {}
  ~Scan() { tl_match_data.give(md); }
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  std::size_t byte_start() const { return pcre2_get_ovector_pointer(md)[0]; }
  std::size_t byte_end() const { return pcre2_get_ovector_pointer(md)[1]; }

  const Pattern& pattern;
  std::string_view subject;
  pcre2_match_data* md;
  int rc = 0;  // of the last match
  bool utf_checked = false;
  // Code points before byte `counted_bytes`: matches come left to right, so a walk counts
  // each stretch of its subject once.
  std::size_t counted_bytes = 0;
  std::size_t counted_cps = 0;
};

bool Regex::exec(Scan& scan, std::size_t start_byte, unsigned options) const {
  const std::string_view s = scan.subject;
  if (start_byte > s.size()) return false;
  const Pattern& pat = scan.pattern;
  if (scan.utf_checked) {
    options |= PCRE2_NO_UTF_CHECK;
  } else {
    tl_utf_checked_bytes += s.size() - start_byte;
    scan.utf_checked = true;  // a subject that fails the check ends the walk below
    // uni::is_valid_utf8 reads Chinese text several times faster than PCRE2's own check
    // and accepts exactly what it accepts. A subject it rejects, or one searched from
    // further on (PCRE2 then checks only what the match may read), PCRE2 checks itself.
    if (start_byte == 0 && uni::is_valid_utf8(s)) options |= PCRE2_NO_UTF_CHECK;
  }
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(s.data());
  const uint32_t anchoring = options & (PCRE2_ANCHORED | PCRE2_ENDANCHORED);
  int rc = PCRE2_ERROR_NOMATCH;
  bool decided = false;
  if (anchoring) {
    if (const pcre2_code* code = pat.anchored(anchoring)) {
      rc = pcre2_match(code, subject, s.size(), start_byte, options & ~anchoring, scan.md, limits());
      // The JIT's limits are not the interpreter's: past a limit, or on a subject that
      // is not UTF-8, the interpreter decides, as it did for every anchored match.
      decided = rc > 0 || rc == PCRE2_ERROR_NOMATCH;
    }
  }
  if (!decided) rc = pcre2_match(pat.code, subject, s.size(), start_byte, options, scan.md, limits());
  scan.rc = rc;
  return rc > 0;  // no match, invalid UTF-8 or a limit: all "no match"
}

Match Regex::match_of(Scan& scan) const {
  const Pattern& pat = scan.pattern;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(scan.md);
  Match m;
  if (pat.has_names) m.code_ = code_;
  m.spans_.reserve(pat.pairs);
  std::size_t lo = NPOS, hi = 0;
  for (uint32_t i = 0; i < pat.pairs; ++i) {
    if (static_cast<int>(i) < scan.rc && ov[2 * i] != PCRE2_UNSET) {
      m.spans_.emplace_back(ov[2 * i], ov[2 * i + 1]);
      lo = std::min({lo, ov[2 * i], ov[2 * i + 1]});
      hi = std::max({hi, ov[2 * i], ov[2 * i + 1]});
    } else {
      m.spans_.emplace_back(NPOS, NPOS);
    }
  }
  const std::string_view s = scan.subject;
  if (lo < scan.counted_bytes) scan.counted_bytes = scan.counted_cps = 0;  // a group before the last match
  scan.counted_cps += uni::length(s.substr(scan.counted_bytes, lo - scan.counted_bytes));
  scan.counted_bytes = lo;
  m.text_ = s.substr(lo, hi - lo);
  m.base_byte_ = lo;
  m.base_cp_ = scan.counted_cps;
  return m;
}

std::optional<Match> Regex::exec_once(std::string_view s, std::size_t start_byte, unsigned options) const {
  Scan scan(as_pattern(code_), s);
  if (!exec(scan, start_byte, options)) return std::nullopt;
  return match_of(scan);
}

std::optional<Match> Regex::search(std::string_view s, std::size_t start_cp) const {
  return exec_once(s, uni::byte_offset(s, start_cp), 0);
}

bool Regex::test(std::string_view s) const {
  Scan scan(as_pattern(code_), s);
  return exec(scan, 0, 0);
}

std::optional<Match> Regex::match(std::string_view s) const { return exec_once(s, 0, PCRE2_ANCHORED); }

std::optional<Match> Regex::fullmatch(std::string_view s) const {
  return exec_once(s, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

void Regex::each_match(std::string_view s, const std::function<bool(Scan&)>& fn) const {
  Scan scan(as_pattern(code_), s);
  std::size_t pos = 0;
  while (pos <= s.size()) {
    if (!exec(scan, pos, 0)) break;
    const std::size_t b = scan.byte_start(), e = scan.byte_end();
    if (!fn(scan)) break;
    if (e == b) {
      if (e >= s.size()) break;
      std::size_t next = e;
      uni::next_cp(s, next);
      pos = next;
    } else {
      pos = e;
    }
  }
}

std::vector<Match> Regex::find_all(std::string_view s) const {
  std::vector<Match> out;
  each_match(s, [&](Scan& scan) {
    out.push_back(match_of(scan));
    return true;
  });
  return out;
}

std::size_t Regex::count(std::string_view s) const {
  std::size_t n = 0;
  each_match(s, [&](Scan&) {
    ++n;
    return true;
  });
  return n;
}

std::string Regex::replace(std::string_view s, const std::function<std::string(const Match&)>& fn,
                           std::size_t max_count) const {
  std::string out;
  std::size_t last = 0, done = 0;
  each_match(s, [&](Scan& scan) {
    const Match m = match_of(scan);
    out.append(s.substr(last, m.byte_start(0) - last));
    out += fn(m);
    last = m.byte_end(0);
    return !max_count || ++done < max_count;
  });
  out.append(s.substr(last));
  return out;
}

std::string Regex::replace(std::string_view s, std::string_view repl, std::size_t max_count) const {
  return replace(
      s,
      [&](const Match& m) {
        std::string r;
        for (std::size_t i = 0; i < repl.size(); ++i) {
          if (repl[i] == '\\' && i + 1 < repl.size()) {
            char c = repl[i + 1];
            if (c >= '0' && c <= '9') { r += m.group(static_cast<std::size_t>(c - '0')); ++i; continue; }
            if (c == 'g' && i + 2 < repl.size() && repl[i + 2] == '<') {
              std::size_t close = repl.find('>', i + 3);
              if (close != std::string_view::npos) {
                std::string_view name = repl.substr(i + 3, close - i - 3);
                bool numeric = !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
                r += numeric ? m.group(static_cast<std::size_t>(std::stoul(std::string(name)))) : m.group(name);
                i = close;
                continue;
              }
            }
            if (c == '\\') { r += '\\'; ++i; continue; }
          }
          r += repl[i];
        }
        return r;
      },
      max_count);
}

std::vector<std::string> Regex::split(std::string_view s) const {
  std::vector<std::string> out;
  std::size_t last = 0;
  each_match(s, [&](Scan& scan) {
    out.emplace_back(s.substr(last, scan.byte_start() - last));
    last = scan.byte_end();
    return true;
  });
  out.emplace_back(s.substr(last));
  return out;
}

bool Match::has(std::size_t i) const { return i < spans_.size() && spans_[i].first != NPOS; }

std::string Match::group(std::size_t i) const {
  if (!has(i)) return {};
  return text_.substr(spans_[i].first - base_byte_, spans_[i].second - spans_[i].first);
}

std::string Match::group(std::string_view name) const {
  if (!code_) return {};  // the pattern names no group
  int n = pcre2_substring_number_from_name(as_pattern(code_).code,
                                           reinterpret_cast<PCRE2_SPTR>(std::string(name).c_str()));
  if (n < 0) return {};
  return group(static_cast<std::size_t>(n));
}

std::size_t Match::byte_start(std::size_t i) const { return has(i) ? spans_[i].first : NPOS; }
std::size_t Match::byte_end(std::size_t i) const { return has(i) ? spans_[i].second : NPOS; }
long Match::start(std::size_t i) const {
  return has(i) ? static_cast<long>(base_cp_ + uni::cp_index(text_, spans_[i].first - base_byte_)) : -1;
}
long Match::end(std::size_t i) const {
  return has(i) ? static_cast<long>(base_cp_ + uni::cp_index(text_, spans_[i].second - base_byte_)) : -1;
}

std::string escape(std::string_view literal) {
  std::string out;
  for (char c : literal) {
    if (std::string_view("\\^$.|?*+()[]{}-/#").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace rx
