#include "gui/model/document_faults.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "core/common/unicode.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

static std::string extension_of(const std::string& path) {
  return uni::lower(fs::path(uni::strip(path)).extension().string());
}

std::optional<std::string> refused_type(const std::string& path, Picker picker) {
  static constexpr std::array<std::string_view, 3> THESIS = {".docx", ".doc", ".wps"};
  static constexpr std::array<std::string_view, 5> TEMPLATE = {".docx", ".dotx", ".doc", ".dot", ".wps"};
  const std::string ext = extension_of(path);
  const std::string name = fs::path(uni::strip(path)).filename().string();
  if (picker == Picker::Thesis) {
    for (std::string_view e : THESIS)
      if (ext == e) return std::nullopt;
    return t::fill(t::NOT_WORD_THESIS, {name});
  }
  for (std::string_view e : TEMPLATE)
    if (ext == e) return std::nullopt;
  return t::fill(t::NOT_WORD_TEMPLATE, {name});
}

namespace {

// What the engines' messages say, in lower case, and how the window says it. The first
// that matches decides: a password before "not a ZIP package", which it also is.
struct FaultWords {
  std::array<std::string_view, 3> any_of;
  std::string_view says;
};
constexpr FaultWords FAULTS[] = {
    {{"password-protected", "encrypted", ""}, t::FAULT_PASSWORD},
    {{"ole2 compound file", "", ""}, t::FAULT_OLE_NAMED_DOCX},
    {{"not a zip package", "", ""}, t::FAULT_NOT_DOCX},
    {{"strict open xml", "", ""}, t::FAULT_STRICT},
    {{"no word/document.xml", "not a word document", ""}, t::FAULT_NO_BODY},
    {{"damaged", "malformed xml", "inflates beyond"}, t::FAULT_DAMAGED},
    {{"unsupported compression", "entry too large", "not valid utf-8"}, t::FAULT_DAMAGED},
    {{"cannot open ", "", ""}, t::FAULT_UNREADABLE},
};

// A file that opens as a ZIP package does (a local header first) but has no directory at
// its end was cut short, most often by a download or a copy that stopped.
bool cut_short_package(const std::string& path) {
  char head[4] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::string_view(head, sizeof head) == std::string_view("PK\x03\x04", 4);
}

}  // namespace

std::optional<std::string> document_fault(std::string_view technical, const std::vector<NamedFile>& files) {
  if (files.empty()) return std::nullopt;
  const std::string lower = uni::lower(technical);
  for (const FaultWords& f : FAULTS) {
    const bool hit = std::any_of(f.any_of.begin(), f.any_of.end(),
                                 [&](std::string_view w) { return !w.empty() && lower.find(w) != std::string::npos; });
    if (!hit) continue;
    const NamedFile* about = &files.front();
    for (const NamedFile& file : files) {
      const std::string name = fs::path(file.path).filename().string();
      if (!file.path.empty() && (technical.find(file.path) != std::string_view::npos ||
                                 (!name.empty() && technical.find(name) != std::string_view::npos))) {
        about = &file;
        break;
      }
    }
    const std::string_view says = f.says == t::FAULT_NOT_DOCX && cut_short_package(about->path) ? t::FAULT_DAMAGED : f.says;
    return t::fill(says, {about->noun, fs::path(about->path).filename().string()});
  }
  return std::nullopt;
}

}  // namespace gui
