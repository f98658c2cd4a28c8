// template_comments.h: the Word comments of a school template, filed by requirement
// category ("h1", "body", "reference", "page"...), and read into requirement records
// per category plus the page margins a comment asks for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"

namespace docx {

/// One w:comment of the comments part.
struct comment_record {
  std::optional<std::string> id;  // w:id as written; nullopt when missing
  std::string author;             // w:author; "" when missing
  std::string text;               // all w:t texts joined, then stripped
};

/// Margins a comment asks for, in centimetres: a JSON object holding those of
/// top_cm, bottom_cm, left_cm, right_cm, header_cm, footer_cm that it names, in that order.
using page_spec = Json;

/// {"cats": category -> level_spec, "page": page_spec or null, "count": integer}.
using comment_specs = Json;

/// The comments of the package at `path`, in document order; empty when the package has
/// no comments part. Throws PackageError / XmlError when the package or part is unreadable.
std::vector<comment_record> comments(const std::filesystem::path& path);

/// Requirement category of a comment text, or "misc" when no category word occurs.
std::string categorize_comment(std::string_view text);

/// A reference-list comment split at "参考文献内容：" (and its variants) into the part about
/// the list's title and the part about its entries; (nullopt, whole text) without a marker.
std::pair<std::optional<std::string>, std::string> split_reference_comment(std::string_view text);

/// The part of a comment of category `cat` that states the category's own requirement: a
/// contents comment that asks for the title and then, after a semicolon, for the entries it
/// heads ("目录：标题黑体三号，居中；目录内容宋体小四号，1.5倍行距") gives the title the part
/// before the semicolon; every other comment is read whole.
std::string_view category_part(const std::string& cat, std::string_view text);

/// The margins named in "cm" in a comment text.
page_spec parse_page_spec(std::string_view text);

/// Categorises every comment, parses it and merges the records per category (a later
/// comment wins key by key). A caption comment that names the figures' and the tables'
/// captions alike ("图题、表题：……", "图表标题", "题注") files into both "figure" and "table".
comment_specs extract_comment_specs(const std::vector<comment_record>& comments_list);

}  // namespace docx
