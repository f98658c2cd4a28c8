// keywords.h: the shared vocabulary for names that theses spell many ways: reference
// and structural-page titles, body-style names, the category of a structural title,
// and Chinese font names. Pure functions over UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docx {

extern const std::vector<std::string> REFERENCE_KEYWORDS;   // 8 entries
extern const std::vector<std::string> STRUCTURAL_KEYWORDS;  // 18 entries
extern const std::vector<std::string> BODY_STYLE_NAMES;     // 9 entries

/// The Latin font that stands in when a requirement names none, or names a Chinese one.
inline const std::string DEFAULT_EN_FONT = "Times New Roman";

/// Whether the text, stripped, lower-cased and without any white space, is one of the
/// keywords (reduced the same way) or begins with one.
bool _kw_hit(std::string_view text, const std::vector<std::string>& keywords);
bool is_reference_heading(std::string_view text);
/// Whether the text is a reference list's title: one reference keyword, or two (a title
/// and its translation, "参考文献（References）"), white space, case, brackets and the
/// punctuation around a title aside. A line that goes on after the keyword
/// ("参考文献[3]提出……", "参考文献格式") is not one.
bool is_reference_title(std::string_view text);
/// The table of contents' own line for the reference list: a reference keyword, dot
/// leaders at most, and a page number ("参考文献45", "References ...... 45").
bool is_reference_toc_line(std::string_view text);
bool is_structural_title(std::string_view text);
bool is_body_style_name(std::string_view name);

/// Requirement category of a structural-page title: "abstract", "keywords",
/// "en_abstract", "en_keywords", "ack" or "appendix"; nullopt for anything else.
/// `seen_en_abstract`: the caller has already met the English abstract's title.
std::optional<std::string> classify_structural_title(std::string_view text, bool seen_en_abstract = false);

/// Whether two font names name one font: the same name (case and white space aside), or
/// a Chinese font's Chinese and Latin names ("宋体" and "SimSun", "黑体" and "SimHei"), or a
/// Monotype face's PostScript name ("TimesNewRomanPSMT", "ArialMT").
bool same_font(std::string_view a, std::string_view b);

/// Whether the line opens with a keywords label and goes on with the keywords: 关键词 or
/// 关键字, Keywords or Key Words (any case, white space aside), then either colon; or the
/// label in square brackets, the colon after them optional ("【关键词】：", "【Keywords】:");
/// the label with a short note in brackets before its colon ("关键词（黑体小四）：…");
/// or the label set apart from the keywords by blanks (a Chinese label by any, an English
/// one by two or more, a tab or an ideographic space: "关键词  参与式感知", "KEY WORDS  sensing").
bool is_keywords_line(std::string_view text);

/// Whether a font name names a Chinese font (a known name, or a known fragment).
bool is_cjk_font(std::string_view name);
/// A name read from a Latin-font slot: unchanged, or nullopt when it is empty or
/// names a Chinese font (the slot then counts as unspecified).
std::optional<std::string> normalize_en_font(std::string_view name);

}  // namespace docx
