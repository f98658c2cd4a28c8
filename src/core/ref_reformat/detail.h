// detail.h: text trims, the full stops and the reading of an entry paragraph's own
// text, shared by the parser, the rewrite, the section walk and the write-back of this
// folder only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/regex.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/ref_reformat/ref_reformat.h"

namespace ref_reformat::detail {

/// The reading list_reader made of the copy the handoff keeps at `path`; null when it
/// keeps none.
std::shared_ptr<const ListReading> kept_list(const docx::Handoff& handoff, const std::filesystem::path& path);

/// The full stops an entry may be written with: ASCII ".", the ideographic "。" and the
/// full-width "．" (U+FF0E). Each is one period wherever periods are cleaned or cut.
inline constexpr std::u32string_view FULL_STOPS = U".。．";
/// The same three as the inside of a pattern's character class.
inline constexpr std::string_view FULL_STOP_CHARS = ".。．";
/// The full stops and the plain space: what a title's or a source's ends are trimmed of.
inline constexpr std::u32string_view FULL_STOPS_AND_SPACE = U".。． ";

/// A GB/T 7714 document-type marker: "[", a type code (the standard's own, "DB", "CP",
/// "A", "CM" and "DS" among them), carrier suffixes ("/OL"), "]"; group 1 holds the code
/// with its suffixes.
inline constexpr std::string_view TYPE_MARKER =
    "\\[((?:J|M|C|D|N|R|S|P|G|Z|K|EB|DB|CP|A|CM|DS)(?:/[A-Z]{1,3})*)\\]";
/// A publication year, also inside a longer number.
inline constexpr std::string_view YEAR = "(?:19|20)\\d{2}";

/// Addresses and identifiers whose periods belong to them: URLs with a scheme or
/// "www.", DOIs, and host names with a common top-level domain.
const rx::Regex& protected_spans();

/// The text without any of `chars` (code points) at its left end, its right end, or both.
std::string lstrip_chars(std::string_view text, std::u32string_view chars);
std::string rstrip_chars(std::string_view text, std::u32string_view chars);
std::string strip_chars(std::string_view text, std::u32string_view chars);

/// Calls `fn` for every element under paragraph `p` in document order that belongs to
/// `p` itself, not to a paragraph nested inside it (a text box), nor to that paragraph's
/// own descendants.
template <class Fn>
void each_own_element(docx::Element p, Fn&& fn) {
  for (docx::Element k : p.children()) {
    if (k.is(docx::W_P)) continue;
    fn(k);
    each_own_element(k, fn);
  }
}

/// The paragraph's own text with every line break, carriage return and tab of its runs
/// read as one space; nested paragraphs are left out. A record without its element
/// gives its recorded text.
std::string entry_text(docx::Element p);
std::string entry_text(const docx::ParagraphRecord& rec);

/// One stretch of an entry's text: text elements with nothing of the writer's between
/// them (no link or field boundary, mark, tab or note reference), written as one.
struct TextStretch {
  std::vector<docx::Element> texts;  // in document order; the first takes `new_text`
  bool wrapped = false;              // inside a link, a field's result, a content control
  bool marked = false;               // a bookmark or comment range begins or ends at it
  std::u32string old_text;
  std::string new_text;  // its part of the entry's new text (lay_out)
};

/// How an entry's new text fits its paragraphs.
enum class Fit {
  Aligned,    // each stretch has its part of the new text
  Collapsed,  // the texts do not line up, and no link or field holds any of the old text
  Refused,    // they do not, and some link or field would lose the words it stands around
};

struct Layout {
  std::vector<TextStretch> stretches;
  std::string tail;  // added after a link or field that ends the entry, outside it
  Fit fit = Fit::Collapsed;
};

/// The stretches of the entry paragraph and its continuations (`paras`, in order) and the
/// part of `new_text` each one takes, lined up on the letters, digits and ideographs the
/// two texts share. Reads the tree only.
Layout lay_out(const std::vector<docx::Element>& paras, std::string_view new_text);

// ---- How a line of the list reads (`flat`: stripped, without any white space) --------

/// A heading style that a thesis names after its level rather than Word's numbered
/// heading styles (which the zones read): an id holding "标题" and a digit anywhere, or
/// an id or name such as "论文一级标题".
bool is_level_titled_style(const std::optional<std::string>& sid, const docx::StylesMap& styles);
/// A short chapter title that ends the list: 致谢, 附录A, 结论与展望, Appendix, ….
bool is_chapter_title(const std::string& flat);
/// A back-matter title that ends the list: 后记, 作者简历, 攻读……期间取得的成果,
/// 在学期间发表的学术论文, 科研情况, 原创性声明, Publications, Resume, ….
bool is_back_matter_title(const std::string& flat);
/// A sub-list title inside the list: 中文文献, （二）外文文献, 一、期刊, English References.
bool is_sublist_title(const std::string& flat);
/// Whether an entry's text so far is complete: it ends with a full stop or an address.
bool is_finished_entry(std::string_view text);
/// Whether a line carries what only the rest of a reference holds (a year, a type
/// marker, "//", an address) and is no longer than one reference.
bool reads_as_entry_tail(std::string_view text);
/// Whether a line (stripped) is one of its own that no entry takes as its rest: it opens
/// with another form of list number ("［3］", "【8】", "(10)", "5.", "二、") or is a note
/// ("注：").
bool stands_apart(std::string_view text);
/// Whether the text holds a type marker ("[J]", "[EB/OL]").
bool holds_type_marker(std::string_view text);
/// Whether a line break inside paragraph `p` opens a further typed entry ("[3]"): the
/// reader sees several entries in one paragraph.
bool holds_further_entries(docx::Element p);

}  // namespace ref_reformat::detail
