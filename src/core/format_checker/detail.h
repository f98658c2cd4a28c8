// detail.h: helpers shared by the files of the format checks and by nothing else:
// whole numbers of any length held as digit strings (chapter and reference numbers can
// be arbitrarily long in a hostile thesis), and the number forms the messages use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"
#include "core/format_checker/format_checker.h"

namespace format_checker::detail {

/// A run of Unicode decimal digits as canonical ASCII digits without leading zeros
/// ("００7" -> "7", "000" -> "0"); nullopt when the text is empty or holds a non-digit.
std::optional<std::string> canonical_digits(std::string_view digits);

/// Orders canonical digit strings by value.
struct DigitsLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
/// The canonical digits of `a` + 1.
std::string digits_increment(const std::string& a);
/// The canonical digits of `a` - `n`; "0" when `n` is greater than `a`.
std::string digits_minus(const std::string& a, unsigned long long n);


/// The length in bytes of the abstract's title that opens `flat` (a text without white
/// space): 摘要, 内容提要, 内容摘要, 中文摘要, ABSTRACT, Abstract or Summary, with the brackets some schools
/// put around it ("[摘要]", "【摘要】"); 0 when the text opens with none.
std::size_t abstract_title_length(std::string_view flat);

/// For each of `tables` (the w:tbl elements in document order, as stats::tables), whether
/// the body's table checks judge it: a data table in the body; not a form of the front
/// matter or an appendix's table, a layout grid (docx::is_layout_table), a frame of one
/// cell around a note, a row of boxes captioned as a figure, an algorithm set out in a
/// table or a program listing in one.
std::vector<bool> judged_tables(const std::vector<docx::Element>& tables, const Paras& paras,
                                const docx::DocZones& zones);

/// Whether a line holds no word: no letter, digit or Chinese character, only marks (a rule
/// typed across the page, "---", "//////", "******"), or marks and the note that the text
/// is still to come ("todo", "////…////TODO", "TBD"). It is no prose: the body's format
/// judgement and its statistics leave it out.
bool holds_no_word(std::string_view text);

/// A size in half-points as the points Word shows: "24" -> "12pt", "21" -> "10.5pt"; a
/// size that is not a whole number of half-points (a hand-edited "12pt") is shown as found.
std::string size_entry(const std::string& sz);

/// Twips as centimetres, to two decimals (twips / 1440 * 2.54).
double twips_to_cm2(long long twips);

/// A profile value written as the profile file holds it: a text unchanged, an integer in
/// decimal, a floating value in its shortest form with at least one decimal (12, 12.0, 2.5).
std::string json_text(const Json& v);

/// Member of an object, or null when the object lacks it or is not an object.
const Json& member(const Json& obj, std::string_view key);

}  // namespace format_checker::detail
