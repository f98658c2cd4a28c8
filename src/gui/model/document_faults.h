// document_faults.h: what the window says when a document cannot be used. A picked file
// of a type the program does not read is refused by its name; a fault the engines report
// about a document in their own words (not a ZIP package, damaged, password-protected,
// no Word body, ...) is said in Chinese, naming the file and what the student can do,
// since retrying the same file cannot help.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

/// A document a step reads, and what the window calls it ("论文", "学校模板").
struct NamedFile {
  std::string path;
  std::string_view noun;
};

enum class Picker { Thesis, Template };

/// The refusal of a file picked as thesis or template whose name says it is of no type
/// the picker takes (.docx .doc .wps; a template also .dotx .dot); nullopt otherwise.
std::optional<std::string> refused_type(const std::string& path, Picker picker);

/// `technical` as a Chinese sentence when it is a known document fault, about the first
/// file of `files` whose path or file name it names (else the first file); nullopt for
/// any other failure. A file "not a ZIP package" that begins as one was cut short: damaged.
std::optional<std::string> document_fault(std::string_view technical, const std::vector<NamedFile>& files);

}  // namespace gui
