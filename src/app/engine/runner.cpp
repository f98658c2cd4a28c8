// runner.cpp: running one engine in-process and the four engine calls with their exact
// argument lists. No list carries the checker's or the profile builder's "-o": with it
// they print only a confirmation line instead of their result.
#include "app/engine/engine.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/buildinfo/buildinfo.h"
#include "app/failure/failure.h"
#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/format_checker/report.h"
#include "core/ref_reformat/ref_reformat.h"

namespace engine {

static std::string engine_message(int status, const std::string& module, const std::string& err_text) {
  std::string msg = uni::strip(err_text);
  for (std::string_view lead : {"错误: ", "错误：", "错误:"})
    if (msg.rfind(lead, 0) == 0) msg = uni::strip(msg.substr(lead.size()));
  if (msg.empty()) msg = module + " ended with status " + std::to_string(status);
  return msg;
}

namespace {
// The error stream an engine writes to. An engine turns a failure into a status and a
// line written here from inside its handler; the failure it is handling at the last write
// is kept, so that the caller gets that failure itself, with its own type and message,
// instead of an error rebuilt from the printed line. A failure the caller itself was
// handling when it started the engine is no failure of the engine.
class FailureKeepingBuf : public std::stringbuf {
 public:
  FailureKeepingBuf() : outer_(std::current_exception()) {}
  std::exception_ptr last_failure() const { return last_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    note();
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type c) override {
    note();
    return std::stringbuf::overflow(c);
  }

 private:
  void note() {
    std::exception_ptr now = std::current_exception();
    last_ = now == outer_ ? nullptr : now;
  }
  std::exception_ptr outer_;
  std::exception_ptr last_;
};

// The stream an engine prints its result to. The fixer's report runs to megabytes and
// comes in one write, which is taken into room of its own size at once; a string stream
// would grow its buffer step by step, copying all of it at every step.
class TextBuf : public std::streambuf {
 public:
  std::string take() && { return std::move(text_); }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    text_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::string text_;
};
}  // namespace

EngineError::EngineError(std::string module_name, int code, const std::string& message)
    : std::runtime_error(message), module(std::move(module_name)), status(code) {}

Runner::Runner(std::vector<EngineEntry> engines, std::ostream* err) : engines_(std::move(engines)), err_(err) {}

const EngineEntry& Runner::find(std::string_view module) const {
  for (const auto& e : engines_)
    if (e.module == module) return e;
  throw std::logic_error("no engine " + std::string(module) + " in the table");
}

std::string Runner::run_module_main(std::string_view module, const std::vector<std::string>& argv,
                                    docx::Handoff* handoff) const {
  failure::Entry entry("run_module_main");
  const EngineEntry& engine = find(module);
  TextBuf out_buf;
  std::ostream out(&out_buf);
  FailureKeepingBuf err_buf;
  std::ostream err(&err_buf);
  const int status = handoff && engine.with_handoff ? engine.with_handoff(argv, out, err, *handoff)
                                                    : engine.main(argv, out, err);
  if (status != 0 && status != 1) {
    if (std::exception_ptr failure = err_buf.last_failure()) std::rethrow_exception(failure);
    throw EngineError(std::string(module), status, engine_message(status, std::string(module), err_buf.str()));
  }
  std::ostream& to = err_ ? *err_ : std::cerr;
  to << err_buf.str() << std::flush;
  return std::move(out_buf).take();
}

static bool given(const std::optional<std::string>& v) { return v && !v->empty(); }

std::string Runner::run_check(const std::string& path, const std::optional<std::string>& profile_path,
                              const std::optional<std::string>& out_md, docx::Handoff* handoff) const {
  failure::Entry entry("run_check");
  std::vector<std::string> argv{"format_checker", path};
  if (given(profile_path)) argv.insert(argv.end(), {"--profile", *profile_path});
  std::string report = run_module_main("format_checker", argv, handoff);
  if (given(out_md)) fileio::write_file_atomic(*out_md, report);
  return report;
}

docx::Reader Runner::check_reader(const std::optional<std::string>& profile_path) const {
  try {
    return format_checker::diagnosis_reader(given(profile_path) ? format_checker::load_profile(*profile_path) : Json());
  } catch (const std::exception&) {
    return {};
  }
}

docx::Reader Runner::reference_list_reader() const { return ref_reformat::list_reader(); }

std::string Runner::run_fix_headings(const std::string& src, const std::string& dst,
                                     const std::optional<std::string>& profile_path,
                                     const std::optional<std::string>& report_docx, bool add_comments,
                                     std::optional<bool> three_line, docx::Handoff* handoff) const {
  failure::Entry entry("run_fix_headings");
  std::vector<std::string> base{"headings-fix", src, dst};
  if (given(profile_path)) base.insert(base.end(), {"--profile", *profile_path});
  if (!add_comments) base.push_back("--no-comments");
  if (three_line) base.push_back(*three_line ? "--three-line" : "--no-three-line");

  std::vector<std::pair<std::vector<std::string>, std::string_view>> attempts;
  if (given(report_docx)) {
    auto with_report = base;
    with_report.insert(with_report.end(),
                       {"--report", *report_docx, "--report-version", std::string(buildinfo::APP_VERSION)});
    attempts.emplace_back(std::move(with_report), LABEL_WITH_REPORT);
  }
  attempts.emplace_back(base, LABEL_WITHOUT_REPORT);

  std::exception_ptr last;
  for (const auto& [argv, label] : attempts) {
    failure::clear_trace();
    try {
      return run_module_main("headings_fix", argv, handoff);
    } catch (const std::exception& e) {
      last = std::current_exception();
      log_fix_error(src, label, e, failure::trace_text("run_fix_headings", failure::peek_trace(), e, 8),
                    err_ ? *err_ : std::cerr);
    }
  }
  std::rethrow_exception(last);
}

std::string Runner::run_reformat_refs(const std::string& src, const std::string& dst, docx::Handoff* handoff) const {
  failure::Entry entry("run_reformat_refs");
  return run_module_main("ref_reformat", {"ref-reformat", src, "-o", dst}, handoff);
}

std::string Runner::run_build_profile(const std::string& template_path, const std::string& out_json) const {
  failure::Entry entry("run_build_profile");
  std::string text = run_module_main("format_profile", {"format-profile", template_path});
  fileio::write_file_atomic(out_json, text);
  return text;
}

std::string Runner::fix_log_path() {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  return (dir / FIX_LOG_NAME).string();
}

}  // namespace engine
