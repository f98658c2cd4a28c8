// fields.cpp: fields that lie wholly inside an entry paragraph. Their result (a SEQ
// number, a hyperlink's text) is part of the entry's text, which the rewrite writes as
// plain text; a field left behind without its result would show that result a second
// time, after the entry, when Word updates it. So such a field goes whole: begin,
// instruction, separator, result and end together, never half of it.
#include "core/ref_reformat/detail.h"

#include <vector>

namespace ref_reformat::detail {

void remove_whole_fields(docx::Element p) {
  std::vector<docx::Element> simple;
  each_own_element(p, [&](docx::Element e) {
    if (e.is(docx::W_FLDSIMPLE) && e.contains(docx::W_T)) simple.push_back(e);
  });
  for (docx::Element e : simple)
    if (e.parent()) e.remove();  // a simple field inside another one went with it

  std::vector<docx::Element> runs;
  each_own_element(p, [&](docx::Element e) {
    if (e.is(docx::W_R)) runs.push_back(e);
  });
  // A field that begins in an earlier paragraph (a bibliography field around the whole
  // list) ends here without a begin, and one that runs on is never closed: both stay.
  // A field without a result (an index entry) holds none of the entry's text: it stays.
  struct Open {
    std::size_t begin;
    bool has_result;
  };
  std::vector<Open> open;
  std::vector<bool> drop(runs.size(), false);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (docx::Element fc : runs[i].children(docx::W_FLDCHAR)) {
      const std::string_view type = fc.attr(docx::W_FLDCHARTYPE);
      if (type == "begin") {
        open.push_back({i, false});
      } else if (type == "separate" && !open.empty()) {
        open.back().has_result = true;
      } else if (type == "end" && !open.empty()) {
        if (open.back().has_result)
          for (std::size_t k = open.back().begin; k <= i; ++k) drop[k] = true;
        open.pop_back();
      }
    }
  }
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (drop[i]) runs[i].remove();
}

}  // namespace ref_reformat::detail
