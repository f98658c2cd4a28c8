#include "gui/wrapper/wrapper_engine.h"

#include <filesystem>
#include <optional>

#include "core/common/subprocess.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"

namespace gui {

static std::optional<std::string> given(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

WrapperEngine::WrapperEngine() = default;

#ifdef VYK_HAVE_CONVERT
WrapperEngine::WrapperEngine(convert::ConvertOptions options) : options_(std::move(options)) {}

// The file's size and change time now; nullopt when it cannot be read.
static std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>> stamp_of(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto mtime = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return std::pair{size, mtime};
}

std::optional<WrapperEngine::Converted> WrapperEngine::kept_for(const std::string& path) {
  const auto stamp = stamp_of(path);
  std::lock_guard lock(kept_mu_);
  auto it = kept_.find(path);
  if (it == kept_.end() || !stamp) return std::nullopt;
  std::error_code ec;
  if (it->second.size != stamp->first || it->second.mtime != stamp->second ||
      !std::filesystem::is_regular_file(it->second.docx, ec))
    return std::nullopt;
  return it->second;
}

std::pair<std::string, std::string> WrapperEngine::normalize_input(const std::string& path) {
  if (auto kept = kept_for(path)) return {kept->docx, kept->note};
  const auto stamp = stamp_of(path);
  convert::normalized_input n = convert::normalize_input(path, options_);
  if (n.path != path && stamp) {
    // Kept out of the clean-up at the end of each step; dropped with the thesis. A copy
    // kept for an earlier state of the file goes now.
    const std::filesystem::path dir = std::filesystem::path(n.path).parent_path();
    convert::release_conv_dir(dir);
    std::string replaced;
    {
      std::lock_guard lock(kept_mu_);
      auto it = kept_.find(path);
      if (it != kept_.end()) replaced = std::filesystem::path(it->second.docx).parent_path().string();
      kept_[path] = {stamp->first, stamp->second, n.path, n.note};
    }
    std::error_code ec;
    if (!replaced.empty() && replaced != dir.string()) std::filesystem::remove_all(replaced, ec);
  }
  return {std::move(n.path), std::move(n.note)};
}

bool WrapperEngine::will_convert(const std::string& path) noexcept {
  try {
    return !kept_for(path) && convert::needs_conversion(path);
  } catch (...) {
    return false;
  }
}

bool WrapperEngine::is_word_content(const std::string& path) noexcept {
  try {
    return convert::looks_like_ole2(path) || convert::is_valid_docx(path);
  } catch (...) {
    return false;
  }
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

void WrapperEngine::drop_converted() noexcept {
  std::map<std::string, Converted> kept;
  {
    std::lock_guard lock(kept_mu_);
    kept.swap(kept_);
  }
  for (const auto& [path, c] : kept) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(c.docx).parent_path(), ec);
  }
}

#ifndef VYK_HAVE_CONVERT
// A build without the input normalisation hands every document to the engines as it is.
std::pair<std::string, std::string> WrapperEngine::normalize_input(const std::string& path) { return {path, ""}; }
void WrapperEngine::cleanup_conv_dirs() noexcept {}
bool WrapperEngine::will_convert(const std::string&) noexcept { return false; }
bool WrapperEngine::is_word_content(const std::string&) noexcept { return false; }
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
