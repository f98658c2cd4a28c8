// links_and_fields.h: every link, field and bookmark of a package's main document with
// the words it shows, so that the reformatter's tests can tell that a copy keeps each of
// them around its own words (the rewrite only moves stops and blanks).
#pragma once

#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat_test {

/// The letters, digits and ideographs of a text.
inline std::string words_of(std::string_view text) {
  std::string out;
  for (char32_t c : uni::decode(text))
    if (!uni::is_space(c) && !u_ispunct(static_cast<UChar32>(c))) uni::append_cp(out, c);
  return out;
}

inline std::string text_under(docx::Element e) {
  std::string out;
  for (docx::Element t : e.iter(docx::W_T)) out += t.text();
  return out;
}

/// One line per link (its relationship's target or its anchor), simple field, complex
/// field that begins and ends in one paragraph (its instruction), begin of a complex field
/// and bookmark, with the words each shows; sorted.
inline std::vector<std::string> links_and_fields(const std::filesystem::path& pkg) {
  const docx::LoadedDocx d = docx::load(pkg);
  std::map<std::string, std::string> targets;
  if (auto rels = docx::read_part(d.pkg, "word/_rels/document.xml.rels"))
    for (docx::Element rel : rels->root().children())
      targets[std::string(rel.attr("Id"))] = std::string(rel.attr("Target"));
  std::vector<std::string> out;
  for (docx::Element h : d.root().iter(docx::W_HYPERLINK)) {
    const std::string id(h.attr(docx::RR + "id"));
    out.push_back("link " + (id.empty() ? "#" + std::string(h.attr(docx::WR + "anchor")) : targets[id]) + " | " +
                  words_of(text_under(h)));
  }
  for (docx::Element f : d.root().iter(docx::W_FLDSIMPLE))
    out.push_back("simple field " + std::string(f.attr(docx::W_INSTR)) + " | " + words_of(text_under(f)));
  for (docx::Element b : d.root().iter(docx::W_BOOKMARK_START))
    out.push_back("bookmark " + std::string(b.attr(docx::WR + "name")));
  for (docx::Element p : d.root().iter(docx::W_P)) {
    struct Open {
      std::string instr, shown;
      bool past_separator = false;
    };
    std::vector<Open> open;
    ref_reformat::detail::each_own_element(p, [&](docx::Element e) {
      if (e.is(docx::W_FLDCHAR)) {
        const std::string_view type = e.attr(docx::W_FLDCHARTYPE);
        if (type == "begin") {
          open.emplace_back();
          out.push_back("field begins");
        } else if (type == "separate" && !open.empty()) {
          open.back().past_separator = true;
        } else if (type == "end" && !open.empty()) {
          out.push_back("field " + std::string(uni::strip(open.back().instr)) + " | " + words_of(open.back().shown));
          open.pop_back();
        }
      } else if (e.is(docx::W_INSTRTEXT) && !open.empty()) {
        open.back().instr += e.text();
      } else if (e.is(docx::W_T)) {
        for (Open& f : open)
          if (f.past_separator) f.shown += e.text();
      }
    });
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ref_reformat_test
