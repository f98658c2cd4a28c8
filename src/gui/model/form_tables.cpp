/*
 * Holds the table of editable format rows and the lookups between shown words and stored values.
 * Each row joins a label and a field kind to an ordered list of key paths, put together by small
 * helpers where rows share a pattern. The lookups scan their constant tables from the start, match
 * exactly and return nullopt for a word they do not find.
 */
#include "gui/model/form_tables.h"

namespace gui::form {

// The table is built on the first call and shared by reference afterwards, so callers must not
// expect a fresh copy. The order of paths within a row matters: the title rows for abstract,
// acknowledgement and appendix, for example, name their own keys first and end with the section's
// general "levels" entry.
const std::vector<EditField>& edit_fields() {
  using K = FieldKind;
  // A heading or body font row: requirement first, then the template's own style value.
  auto font = [](std::string_view level, std::string_view spec) {
    // The two sources name the same level differently, hence two arguments: font("1", "h1") gives
    // levels/1/zh_font, then spec/h1/zh_font, then spec/h1/font. Swapping the arguments would
    // still compile but point at other keys.
    return std::vector<KeyPath>{{"levels", std::string(level), "zh_font"},
                                {"spec", std::string(spec), "zh_font"},
                                {"spec", std::string(spec), "font"}};
  };
  auto size = [](std::string_view level, std::string_view spec) {
    // The size may sit under "sz" or "size", so both are listed for "levels" before either is
    // listed for "spec"; a requirement under the second key thus still comes ahead of the
    // template's style.
    return std::vector<KeyPath>{{"levels", std::string(level), "sz"},
                                {"levels", std::string(level), "size"},
                                {"spec", std::string(spec), "sz"},
                                {"spec", std::string(spec), "size"}};
  };
  // Takes the list by value and appends, so the extra path comes last, behind the ones from
  // font(): the level 1 heading font row ends up with four paths, headings/1/font being the
  // fourth.
  auto with = [](std::vector<KeyPath> paths, KeyPath extra) {
    paths.push_back(std::move(extra));
    return paths;
  };
  // The margin rows show only what the check and the fix use: the margins the template's
  // comments ask for. The template's own page setup is named in the summary, not here.
  static const std::vector<EditField> FIELDS = {
      {"正文字体", with(font("body", "body"), {"body", "font"}), K::Text},
      {"正文字号", size("body", "body"), K::Text},
      {"正文行距(磅)", {{"levels", "body", "line_val"}, {"spec", "body", "line_val"}, {"body", "line_val"}, {"body", "line"}}, K::Text},
      {"首行缩进(字符)", {{"levels", "body", "indent_chars"}, {"spec", "body", "indent_chars"}, {"body", "indent_chars"}, {"body", "firstLineChars"}}, K::Text},
      {"一级标题字体", with(font("1", "h1"), {"headings", "1", "font"}), K::Text},
      {"一级标题字号", size("1", "h1"), K::Text},
      {"一级标题对齐", {{"levels", "1", "align"}, {"spec", "h1", "align"}}, K::Align},
      {"二级标题字体", with(font("2", "h2"), {"headings", "2", "font"}), K::Text},
      {"二级标题字号", size("2", "h2"), K::Text},
      {"三级标题字体", with(font("3", "h3"), {"headings", "3", "font"}), K::Text},
      {"三级标题字号", size("3", "h3"), K::Text},
      {"页边距 上(厘米)", {{"spec", "page", "top_cm"}}, K::Text},
      {"页边距 下(厘米)", {{"spec", "page", "bottom_cm"}}, K::Text},
      {"页边距 左(厘米)", {{"spec", "page", "left_cm"}}, K::Text},
      {"页边距 右(厘米)", {{"spec", "page", "right_cm"}}, K::Text},
      {"参考文献格式", {{"levels", "reference"}, {"spec", "reference"}, {"refExample"}, {"reference"}}, K::Ref},
      {"摘要标题字体", {{"levels", "abstract_title", "zh_font"}, {"spec", "abstract_title", "zh_font"}, {"levels", "abstract", "zh_font"}}, K::Text},
      {"摘要标题字号", {{"levels", "abstract_title", "sz"}, {"levels", "abstract_title", "size"}, {"spec", "abstract_title", "sz"}, {"levels", "abstract", "sz"}}, K::Text},
      {"摘要正文字体", {{"levels", "abstract", "zh_font"}, {"spec", "abstract", "zh_font"}}, K::Text},
      {"摘要正文字号", {{"levels", "abstract", "sz"}, {"levels", "abstract", "size"}, {"spec", "abstract", "sz"}}, K::Text},
      {"摘要正文行距(磅)", {{"levels", "abstract", "line_val"}, {"spec", "abstract", "line_val"}}, K::Text},
      {"致谢标题字体", {{"levels", "ack_title", "zh_font"}, {"spec", "ack_title", "zh_font"}, {"levels", "ack", "zh_font"}}, K::Text},
      {"致谢标题字号", {{"levels", "ack_title", "sz"}, {"levels", "ack_title", "size"}, {"spec", "ack_title", "sz"}, {"levels", "ack", "sz"}}, K::Text},
      {"致谢正文字体", {{"levels", "ack", "zh_font"}, {"spec", "ack", "zh_font"}}, K::Text},
      {"附录标题字体", {{"levels", "appendix_title", "zh_font"}, {"spec", "appendix_title", "zh_font"}, {"levels", "appendix", "zh_font"}}, K::Text},
      {"附录标题字号", {{"levels", "appendix_title", "sz"}, {"levels", "appendix_title", "size"}, {"spec", "appendix_title", "sz"}, {"levels", "appendix", "sz"}}, K::Text},
  };
  return FIELDS;
}

// The inverse of align_display(): shown word in, stored code out. The word must equal the table's
// text in full, so surrounding spaces or another spelling give nullopt.
std::optional<std::string_view> align_code(std::string_view word) {
  for (auto [code, text] : ALIGN_DISPLAY)
    if (text == word) return code;
  return std::nullopt;
}

std::optional<std::string_view> align_display(std::string_view code) {
  for (auto [c, text] : ALIGN_DISPLAY)
    if (c == code) return text;
  return std::nullopt;
}

// Knows named sizes only; a number typed as text is not parsed here, so a caller that accepts both
// has to handle numbers itself.
std::optional<double> size_points(std::string_view name) {
  for (const SizeName& s : CN_SIZE_PT)
    if (s.name == name) return s.points;
  return std::nullopt;
}

std::array<std::string_view, 16> manual_sizes() {
  std::array<std::string_view, 16> names{};
  // Keeps the table's order. The loop runs over the table while the result has 16 places, so a
  // change in the table's length needs the same change in the return type here and in the
  // declaration.
  for (std::size_t i = 0; i < CN_SIZE_PT.size(); ++i) names[i] = CN_SIZE_PT[i].name;
  return names;
}

}  // namespace gui::form
