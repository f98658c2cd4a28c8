#include "gui/wrapper/wrapper_engine.h"

#include <filesystem>
#include <optional>

#include "core/common/subprocess.h"
#include "core/common/unicode.h"
#include "core/docxutils/package.h"

namespace gui {

static std::optional<std::string> given(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

WrapperEngine::WrapperEngine() = default;

#ifdef VYK_HAVE_CONVERT
WrapperEngine::WrapperEngine(convert::ConvertOptions options) : options_(std::move(options)) {}

std::pair<std::string, std::string> WrapperEngine::normalize_input(const std::string& path) {
  convert::normalized_input n = convert::normalize_input(path, options_);
  return {std::move(n.path), std::move(n.note)};
}

void WrapperEngine::cleanup_conv_dirs() noexcept {
  try {
    convert::cleanup_conv_dirs();
  } catch (...) {
  }
}

// An OLE2 file named .docx reads as no ZIP package; said apart, since it is most often
// a password-protected document or a renamed .doc.
static bool ole2_named_docx(const std::string& path) { return convert::looks_like_ole2(path); }
#else
static bool ole2_named_docx(const std::string&) { return false; }
#endif

// Legacy documents are looked at only by their conversion. A .docx (or .dotx) is opened
// as a package: its directory read and its main part present, which is what every
// engine needs first.
std::string WrapperEngine::probe_document(const std::string& path) noexcept {
  try {
    const std::string ext = uni::lower(std::filesystem::path(uni::strip(path)).extension().string());
    if (ext != ".docx" && ext != ".dotx") return "";
    if (ole2_named_docx(path)) return "not a ZIP package (an OLE2 compound file): " + path;
    const docx::Package package = docx::Package::open(path);
    if (!package.has("word/document.xml")) return "not a Word document (no word/document.xml): " + path;
    return "";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "cannot open " + path;
  }
}

void WrapperEngine::stop_conversions() noexcept { proc::kill_captured_runs(); }

#ifndef VYK_HAVE_CONVERT
// A build without the input normalisation hands every document to the engines as it is.
std::pair<std::string, std::string> WrapperEngine::normalize_input(const std::string& path) { return {path, ""}; }
void WrapperEngine::cleanup_conv_dirs() noexcept {}
#endif

std::string WrapperEngine::run_build_profile(const std::string& template_path) {
  // The desktop writes the profile file itself; the builder's printed JSON is all it needs.
  return runner_.run_module_main("format_profile", {"format-profile", template_path});
}

std::string WrapperEngine::run_check(const std::string& docx, const std::string& profile) {
  return runner_.run_check(docx, given(profile));
}

std::string WrapperEngine::run_fix_headings(const std::string& in, const std::string& out, const std::string& profile,
                                            bool three_line, const std::string& report) {
  return runner_.run_fix_headings(in, out, given(profile), given(report), true, three_line);
}

std::string WrapperEngine::run_reformat_refs(const std::string& in, const std::string& out) {
  return runner_.run_reformat_refs(in, out);
}

void WrapperEngine::md_to_docx(const std::string& markdown, const std::string& out) { engine::md_to_docx(markdown, out); }

}  // namespace gui
