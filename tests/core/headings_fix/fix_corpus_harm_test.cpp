// The fixer on the synthetic theses of the shared corpus changes only what is wrong: the
// clean thesis gets no change with its school's profile or without one, and the text a
// reader sees stays letter for letter; each faulty thesis gets heading and body changes
// only on the paragraphs its truth lists as faulty; a second fix records nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/format_profile/format_profile.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;

/// The kinds the other passes make (pictures, punctuation, numbering, tables, margins):
/// they answer faults of their own and are tested with those passes.
bool paragraph_format_kind(const std::string& kind) {
  return kind != "image" && kind != "punctuation" && kind != "numbering" && kind != "table" && kind != "margin" &&
         kind != "suspected_caption" && kind != "keywords_note" && kind != "appendix_note";
}

std::vector<const change_record*> format_records(const fix_result& r) {
  std::vector<const change_record*> out;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const auto& c : *list)
      if (paragraph_format_kind(c.kind)) out.push_back(&c);
  return out;
}

std::string shown(const std::vector<const change_record*>& recs) {
  std::string out;
  for (const auto* c : recs) out += c->kind + " [" + c->text + "] " + c->old + " -> " + c->new_ + "\n";
  return out;
}

fs::path synthetic(const std::string& name) {
  const fs::path corpus = testsupport::corpus_dir();
  return corpus.empty() ? fs::path() : corpus / "synthetic" / name;
}

/// The school's profile of a thesis, from the template its truth names.
Json profile_of(const fs::path& thesis) {
  const Json truth = js::read_file(fs::path(thesis).replace_extension(".truth.json"));
  const std::string school = truth.value("profile_name", "");
  for (int n = 1; n <= 3; ++n) {
    const fs::path t = synthetic("template-comments-" + std::to_string(n) + ".truth.json");
    if (js::read_file(t).value("school", "") == school)
      return format_profile::extract(synthetic("template-comments-" + std::to_string(n) + ".docx"));
  }
  return Json();
}

std::string text_export(const fs::path& docx, const fs::path& dir) {
  if (!testsupport::libreoffice_convert({docx}, "txt:Text", dir)) return "";
  return fileio::read_file(dir / (docx.stem().string() + ".txt"));
}

TEST(FixCorpusHarm, CleanThesisGetsNoChangeWithItsProfileOrWithout) {
  const fs::path thesis = synthetic("thesis-clean.docx");
  if (thesis.empty() || !fs::exists(thesis)) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  const Json with_profile = profile_of(thesis);
  ASSERT_FALSE(with_profile.is_null());
  int n = 0;
  std::vector<fs::path> outs;
  for (const Json& profile : {with_profile, Json()}) {
    SCOPED_TRACE(profile.is_null() ? "generic" : "school B");
    std::ostringstream err;
    const fs::path out = dir / ("clean_" + std::to_string(n++) + ".docx");
    const fix_result r = fix(thesis, out, profile, {}, err);
    const auto recs = format_records(r);
    EXPECT_EQ(recs.size(), 0u) << shown(recs);
    const fix_result again = fix(out, dir / ("again_" + std::to_string(n) + ".docx"), profile, {}, err);
    EXPECT_EQ(format_records(again).size(), 0u) << shown(format_records(again));
    outs.push_back(out);
  }
  const fs::path txt_dir = dir / "txt";
  fs::create_directories(txt_dir);
  const std::string before = text_export(thesis, txt_dir);
  if (before.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  for (const fs::path& out : outs) EXPECT_EQ(text_export(out, txt_dir), before) << out.filename();
}

TEST(FixCorpusHarm, FaultyThesesChangeOnlyTheirFaultyParagraphs) {
  // Heading and body changes of each thesis with its school's profile: every one on a
  // paragraph its truth lists (a heading without its style, a body font, a missing
  // first-line indent).
  const std::map<std::string, std::size_t> WANT = {
      {"thesis-medium-faults.docx", 6}, {"thesis-builtin-faults.docx", 6}, {"thesis-autonum-faults.docx", 3}};
  testsupport::TempDir dir;
  for (const auto& [name, want] : WANT) {
    const fs::path thesis = synthetic(name);
    if (thesis.empty() || !fs::exists(thesis)) GTEST_SKIP() << "../shared/corpus is absent";
    SCOPED_TRACE(name);
    const Json truth = js::read_file(fs::path(thesis).replace_extension(".truth.json"));
    std::vector<std::string> faulty;
    for (const Json& f : truth.at("faults"))
      if (f.contains("text_head")) faulty.push_back(uni::left(uni::strip(f.value("text_head", "")), 12));
    std::ostringstream err;
    const fix_result r = fix(thesis, dir / name, profile_of(thesis), {}, err);
    std::size_t heading_body = 0;
    for (const auto* c : format_records(r)) {
      if (c->kind != "heading" && c->kind != "body") continue;
      ++heading_body;
      const std::string head = uni::left(uni::strip(c->text), 12);
      EXPECT_NE(std::find(faulty.begin(), faulty.end(), head), faulty.end()) << c->kind << " [" << c->text << "]";
    }
    EXPECT_EQ(heading_body, want) << shown(format_records(r));
    const fix_result again = fix(dir / name, dir / ("again_" + name), profile_of(thesis), {}, err);
    EXPECT_EQ(format_records(again).size(), 0u) << shown(format_records(again));
  }
}

}  // namespace
}  // namespace headings_fix
