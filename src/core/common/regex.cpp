#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/common/regex.h"

#include <pcre2.h>

#include <stdexcept>

#include "core/common/unicode.h"

namespace rx {

namespace {
constexpr std::size_t NPOS = std::string::npos;
// Bounds the work any one match may do, so that hostile text cannot make a
// pattern run for minutes; hitting them counts as "no match".
constexpr uint32_t MATCH_LIMIT = 5'000'000;
constexpr uint32_t DEPTH_LIMIT = 100'000;

thread_local std::uint64_t tl_utf_checked_bytes = 0;

const pcre2_code* as_code(const std::shared_ptr<const void>& p) {
  return static_cast<const pcre2_code*>(p.get());
}
}  // namespace

std::uint64_t utf_checked_bytes() { return tl_utf_checked_bytes; }

Regex::Regex(std::string_view pattern, unsigned flags) {
  uint32_t opts = PCRE2_UTF | PCRE2_UCP;
  if (flags & IGNORECASE) opts |= PCRE2_CASELESS;
  if (flags & MULTILINE) opts |= PCRE2_MULTILINE;
  if (flags & DOTALL) opts |= PCRE2_DOTALL;
  if (flags & VERBOSE) opts |= PCRE2_EXTENDED;
  int err = 0;
  PCRE2_SIZE off = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), opts,
                                   &err, &off, nullptr);
  if (!code) {
    PCRE2_UCHAR buf[256];
    pcre2_get_error_message(err, buf, sizeof buf);
    throw std::invalid_argument("bad pattern at " + std::to_string(off) + ": " +
                                reinterpret_cast<const char*>(buf) + " in " + std::string(pattern));
  }
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // best effort; falls back to the interpreter
  code_ = std::shared_ptr<const void>(code, [](const void* c) {
    pcre2_code_free(static_cast<pcre2_code*>(const_cast<void*>(c)));
  });
}

// One subject under one pattern: match data and limits are made once per walk, and
// only the first call lets PCRE2 check the subject's UTF-8. Later calls start at the end
// of a match or one code point further, both boundaries inside a subject already found
// valid, so PCRE2_NO_UTF_CHECK is safe there and keeps a walk over k matches O(n), not
// O(n * k).
struct Regex::Scan {
  Scan(const pcre2_code* code, std::string_view s)
      : subject(s), md(pcre2_match_data_create_from_pattern(code, nullptr)), mc(pcre2_match_context_create(nullptr)) {
    pcre2_set_match_limit(mc, MATCH_LIMIT);
    pcre2_set_depth_limit(mc, DEPTH_LIMIT);
  }
  ~Scan() {
    pcre2_match_context_free(mc);
    pcre2_match_data_free(md);
  }
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  std::string_view subject;
  pcre2_match_data* md;
  pcre2_match_context* mc;
  bool utf_checked = false;
  std::shared_ptr<const std::string> keep;  // one copy of the subject shared by every Match
};

std::optional<Match> Regex::exec(Scan& scan, std::size_t start_byte, unsigned options) const {
  const std::string_view s = scan.subject;
  if (start_byte > s.size()) return std::nullopt;
  const pcre2_code* code = as_code(code_);
  if (scan.utf_checked) {
    options |= PCRE2_NO_UTF_CHECK;
  } else {
    tl_utf_checked_bytes += s.size() - start_byte;
    scan.utf_checked = true;  // a subject that fails the check ends the walk below
  }
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), start_byte, options, scan.md,
                       scan.mc);
  if (rc <= 0) return std::nullopt;  // no match, invalid UTF-8 or a limit: all "no match"
  Match m;
  if (!scan.keep) scan.keep = std::make_shared<const std::string>(s);
  m.subject_ = scan.keep;
  m.code_ = code_;
  uint32_t groups = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(scan.md);
  m.spans_.reserve(groups + 1);
  for (uint32_t i = 0; i <= groups; ++i) {
    if (static_cast<int>(i) < rc && ov[2 * i] != PCRE2_UNSET)
      m.spans_.emplace_back(ov[2 * i], ov[2 * i + 1]);
    else
      m.spans_.emplace_back(NPOS, NPOS);
  }
  return m;
}

std::optional<Match> Regex::exec_once(std::string_view s, std::size_t start_byte, unsigned options) const {
  Scan scan(as_code(code_), s);
  return exec(scan, start_byte, options);
}

std::optional<Match> Regex::search(std::string_view s, std::size_t start_cp) const {
  return exec_once(s, uni::byte_offset(s, start_cp), 0);
}

std::optional<Match> Regex::match(std::string_view s) const { return exec_once(s, 0, PCRE2_ANCHORED); }

std::optional<Match> Regex::fullmatch(std::string_view s) const {
  return exec_once(s, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

void Regex::each_match(std::string_view s, const std::function<bool(const Match&)>& fn) const {
  Scan scan(as_code(code_), s);
  std::size_t pos = 0;
  while (pos <= s.size()) {
    auto m = exec(scan, pos, 0);
    if (!m) break;
    const std::size_t b = m->byte_start(0), e = m->byte_end(0);
    if (!fn(*m)) break;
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
  each_match(s, [&](const Match& m) {
    out.push_back(m);
    return true;
  });
  return out;
}

std::size_t Regex::count(std::string_view s) const {
  std::size_t n = 0;
  each_match(s, [&](const Match&) {
    ++n;
    return true;
  });
  return n;
}

std::string Regex::replace(std::string_view s, const std::function<std::string(const Match&)>& fn,
                           std::size_t max_count) const {
  std::string out;
  std::size_t last = 0, done = 0;
  each_match(s, [&](const Match& m) {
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
  each_match(s, [&](const Match& m) {
    out.emplace_back(s.substr(last, m.byte_start(0) - last));
    last = m.byte_end(0);
    return true;
  });
  out.emplace_back(s.substr(last));
  return out;
}

bool Match::has(std::size_t i) const { return i < spans_.size() && spans_[i].first != NPOS; }

std::string Match::group(std::size_t i) const {
  if (!has(i)) return {};
  return subject_->substr(spans_[i].first, spans_[i].second - spans_[i].first);
}

std::string Match::group(std::string_view name) const {
  int n = pcre2_substring_number_from_name(as_code(code_), reinterpret_cast<PCRE2_SPTR>(std::string(name).c_str()));
  if (n < 0) return {};
  return group(static_cast<std::size_t>(n));
}

std::size_t Match::byte_start(std::size_t i) const { return has(i) ? spans_[i].first : NPOS; }
std::size_t Match::byte_end(std::size_t i) const { return has(i) ? spans_[i].second : NPOS; }
long Match::start(std::size_t i) const {
  return has(i) ? static_cast<long>(uni::cp_index(*subject_, spans_[i].first)) : -1;
}
long Match::end(std::size_t i) const {
  return has(i) ? static_cast<long>(uni::cp_index(*subject_, spans_[i].second)) : -1;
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
