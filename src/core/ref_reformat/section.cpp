// section.cpp: the reference section of a thesis. The document's zones give the heading
// of the real list (never a table cell, a text box or a line of a table of contents);
// one walk after it cuts the list into entries, each with the lines that read as its
// rest, passes over sub-list titles and text boxes and stops where the back matter
// begins; the extraction and the write-back both use it. A line is joined to an entry
// only when it reads as the rest of that entry: whatever else lies in the list stays its
// own paragraph, untouched.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/zones.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

// The records of the list as the walk reads them.
struct ListLines {
  const std::vector<docx::ParagraphRecord>& paras;
  const docx::StylesMap& styles;
  const docx::DocZones& zones;
  const std::vector<std::optional<long long>>& numbers;

  std::string text(std::size_t i) const { return uni::strip(detail::entry_text(paras[i])); }
  bool word_numbered(std::size_t i) const { return i < numbers.size() && numbers[i]; }

  // The number typed at the start of an entry ("[12]", "[０７]", "[6]." with a period
  // after it) and the text after it.
  static std::optional<std::pair<long long, std::string>> typed_entry(const std::string& text) {
    static const rx::Regex ENTRY("^\\[(\\d+)\\][.．]?\\s*(.*)", rx::DOTALL);
    if (auto m = ENTRY.match(text))
      if (auto n = num::digits_value(m->group(1))) return std::make_pair(*n, uni::strip(m->group(2)));
    return std::nullopt;
  }

  // A heading style: a numbered heading style in the style's chain, or a thesis's own
  // style named after a level.
  bool heading_styled(std::size_t i) const {
    return zones[i].style_level || detail::is_level_titled_style(paras[i].style, styles);
  }

  // Whether the next line with text after `i`, past text boxes and other sub-list
  // titles, is an entry.
  bool entries_follow(std::size_t i) const {
    for (std::size_t j = i + 1; j < paras.size() && !zones[j].in_table(); ++j) {
      if (zones[j].place == docx::Place::TextBox) continue;
      const std::string t = text(j);
      if (t.empty() || detail::is_sublist_title(uni::remove_ws(t))) continue;
      return word_numbered(j) || typed_entry(t).has_value();
    }
    return false;
  }
};

// What the walk keeps of the last entry's text to tell whether a line is its rest, taken
// a piece at a time (the entry's own text, then each line joined to it), so that a line
// costs its own length and not the entry's: a list followed by thousands of lines that
// all join it is read in one pass. Neither a type marker nor the full stop or address
// that ends an entry spans the space that joins two pieces, so the entry holds a marker
// when one of its pieces does, and ends as its last piece ends.
struct EntryEnd {
  bool finished = false;
  bool has_marker = false;

  explicit EntryEnd(std::string_view first_piece) { add(first_piece); }
  void add(std::string_view piece) {
    finished = detail::is_finished_entry(piece);
    has_marker = has_marker || detail::holds_type_marker(piece);
  }
  // Whether `line` reads as the rest of the entry: the entry is unfinished, or the line
  // holds what only a reference holds; never the next reference with its number left
  // out (both hold a marker).
  bool continued_by(const std::string& line) const {
    if (has_marker && detail::holds_type_marker(line)) return false;
    return !finished || detail::reads_as_entry_tail(line);
  }
};

}  // namespace

bool ends_reference_list(std::string_view text) {
  const std::string flat = uni::remove_ws(text);
  return detail::is_chapter_title(flat) || detail::is_back_matter_title(flat);
}

bool continues_entry(std::string_view entry, std::string_view line) {
  return EntryEnd(entry).continued_by(std::string(line));
}

bool holds_reference_marks(std::string_view line) { return detail::reads_as_entry_tail(line); }

std::vector<SectionEntry> walk_section(const std::vector<docx::ParagraphRecord>& paras, const docx::StylesMap& styles,
                                       const std::vector<std::optional<long long>>& word_numbers) {
  const docx::DocZones zones = docx::read_zones(paras, styles);
  const ListLines lines{paras, styles, zones, word_numbers};
  std::vector<SectionEntry> out;
  if (!zones.ref_start) return out;
  bool open = false;  // whether the last entry may still take a continuation line
  EntryEnd last_end{""};
  for (std::size_t i = *zones.ref_start + 1; i < paras.size(); ++i) {
    // The lines of a text box belong to no entry: they stay where they are.
    if (zones[i].place == docx::Place::TextBox) continue;
    if (zones[i].in_table()) break;
    const std::string text = lines.text(i);
    const std::string flat = uni::remove_ws(text);
    if (ends_reference_list(text)) break;
    const bool sublist_title = detail::is_sublist_title(flat);
    if (lines.heading_styled(i)) {
      if (!sublist_title || !lines.entries_follow(i)) break;
      open = false;
      continue;
    }
    if (text.empty()) continue;
    // Several entries in one paragraph, each on its own line: none is rewritten, so
    // that the lines the reader sees stay apart.
    if (detail::holds_further_entries(paras[i].el)) {
      open = false;
      continue;
    }
    if (auto typed = ListLines::typed_entry(text)) {
      out.push_back({i, {}, {typed->first, typed->second}, false});
      last_end = EntryEnd(out.back().entry.raw);
      open = true;
    } else if (sublist_title) {  // also when Word numbers it ("一、" before "期刊")
      open = false;
    } else if (lines.word_numbered(i)) {
      out.push_back({i, {}, {*word_numbers[i], text}, true});
      last_end = EntryEnd(text);
      open = true;
    } else if (detail::stands_apart(text)) {
      open = false;
    } else if (zones[i].role == docx::Role::Heading && zones[i].text_level == 1) {
      break;  // a chapter after the list ends it ("第5章 总结与展望")
    } else if (open && last_end.continued_by(text)) {
      out.back().continuations.push_back(i);
      out.back().entry.raw += " " + text;
      last_end.add(text);
    } else {
      open = false;
    }
  }
  return out;
}

std::vector<ref_entry> extract_refs(const std::vector<docx::ParagraphRecord>& paras, const docx::StylesMap& styles,
                                    const std::vector<std::optional<long long>>& word_numbers) {
  std::vector<ref_entry> out;
  for (SectionEntry& e : walk_section(paras, styles, word_numbers)) out.push_back(std::move(e.entry));
  return out;
}

}  // namespace ref_reformat
