// text_reqs.cpp: the requirements a template states in its own words. Many schools write
// the rule beside the sample instead of in a Word comment: 「第一章  绪论（居中、三号、黑体）」,
// 「1.1☆☆☆（四号、黑体、顶格，1.25倍行距）」, 「☆☆☆正文（小四号、宋体、空2格、用1.25倍行间距）」.
// The notes are read in the requirement language of the comments (parse_comment_spec);
// they rank below a comment and above what the samples and styles show.
#include "format_profile.h"

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/reading/keywords.h"

namespace format_profile {

bool _names_body(std::string_view note, std::string_view before) {
  static const rx::Regex BODY_NOTE(R"(^正文(?:内容|部分|文字)?\s*[：:]?)");
  static const rx::Regex BODY_BEFORE(R"(正文(?:内容|部分|文字)?\s*[：:]?\s*$)");
  return BODY_NOTE.test(note) || BODY_BEFORE.test(before);
}

namespace {

/// The text before the first note in brackets.
std::string before_notes(std::string_view text) {
  const std::size_t a = text.find("（"), b = text.find('(');
  return std::string(text.substr(0, std::min(a, b)));
}

/// Adds the keys of `spec` that `into` does not state yet (the first statement holds).
void add_unstated(Json& into, const level_spec& spec) {
  if (!into.is_object()) into = Json::object();
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (!into.contains(it.key()) && !it->is_null()) into[it.key()] = *it;
}

}  // namespace

Json _text_requirements(const std::vector<docx::ParagraphRecord>& paras, const docx::DocZones& zones) {
  Json out = Json::object();
  const std::optional<std::size_t> start = _sample_start(paras, zones);
  if (!start) return out;
  // The heading level of the last heading met, while only notes have followed it.
  std::optional<int> heading_above;
  const std::size_t end = _sample_end(paras, zones, *start);
  for (std::size_t i = *start; i < end; ++i) {
    const docx::ParaZone& z = zones[i];
    if (z.matter == docx::Matter::Front || !z.body_level()) continue;
    const std::string t = uni::strip(docx::own_text(paras[i].el));
    if (t.empty()) continue;
    const bool is_heading = z.role == docx::Role::Heading && z.heading_level && *z.heading_level >= 1 &&
                            *z.heading_level <= 3 && !docx::is_structural_title(t);
    const bool whole_note = _bracket_notes(t).size() == 1 && _is_instruction_note(paras[i].el, t);
    std::optional<int> level;
    if (is_heading) level = *z.heading_level;
    else if (whole_note) level = heading_above;  // a note on the line right under its heading
    // A line of the body's prose that ends with a note on its format ("……的讲解。（小四号、
    // 宋体，行距1.25倍）") states the body's.
    const bool prose_note = z.role == docx::Role::Prose && !whole_note && !z.heading_level &&
                            (t.ends_with("）") || t.ends_with(")"));
    if (!_is_typed_contents_entry(t)) {
      const std::string before = before_notes(t);
      const std::vector<std::string> notes = _bracket_notes(t);
      for (std::size_t n = 0; n < notes.size(); ++n) {
        const level_spec spec = docx::parse_comment_spec(notes[n]);
        if (spec.empty()) continue;
        if (!is_heading && (_names_body(notes[n], before) || (prose_note && n + 1 == notes.size())))
          add_unstated(out["body"], spec);
        else if (level) add_unstated(out["h" + std::to_string(*level)], spec);
      }
    }
    if (is_heading) heading_above = *z.heading_level;
    else if (!whole_note) heading_above.reset();
  }
  return out;
}

}  // namespace format_profile
