// The fixer on the synthetic theses of the shared corpus changes only what is wrong: the
// clean thesis gets no record and no comment with its school's profile or without one,
// and the text a reader sees stays letter for letter; each faulty thesis gets records
// only on the paragraphs, tables and margins its truth lists as faulty (the count stated
// per thesis); a second fix records nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "office.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;

std::vector<const change_record*> all_records(const fix_result& r) {
  std::vector<const change_record*> out;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const auto& c : *list) out.push_back(&c);
  return out;
}

std::string shown(const std::vector<const change_record*>& recs) {
  std::string out;
  for (const auto* c : recs) out += c->kind + " [" + c->text + "] " + c->old + " -> " + c->new_ + "\n";
  return out;
}

/// The school's profile of a thesis, from the template of its school.
Json profile_of(const fs::path& thesis) {
  const auto doc = testsupport::corpus_document(thesis.filename().string());
  return doc && doc->paired_template ? format_profile::extract(*doc->paired_template) : Json();
}

std::string text_export(const fs::path& docx) {
  const testsupport::OfficeExport e = testsupport::office_export(docx, "txt:Text");
  EXPECT_TRUE(e.exported()) << docx.filename() << ": " << e.said();
  return e.exported() ? fileio::read_file(e.file) : "";
}

TEST(FixCorpusHarm, CleanThesisGetsNoChangeWithItsProfileOrWithout) {
  const fs::path thesis = testsupport::corpus_path("thesis-clean.docx");
  if (thesis.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  const Json with_profile = profile_of(thesis);
  ASSERT_FALSE(with_profile.is_null());
  int n = 0;
  std::vector<fs::path> outs;
  for (const Json& profile : {with_profile, Json()}) {
    SCOPED_TRACE(profile.is_null() ? "generic" : "school B");
    std::ostringstream err;
    const fs::path out = dir / ("clean_" + std::to_string(n++) + ".docx");
    // Nothing at all: no change, no note, no picture made inline, no comment.
    const fix_result r = fix(thesis, out, profile, {}, err);
    EXPECT_EQ(all_records(r).size(), 0u) << shown(all_records(r));
    EXPECT_EQ(r.sinfo.comment_count, 0);
    const fix_result again = fix(out, dir / ("again_" + std::to_string(n) + ".docx"), profile, {}, err);
    EXPECT_EQ(all_records(again).size(), 0u) << shown(all_records(again));
    outs.push_back(out);
  }
  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string before = text_export(thesis);
  EXPECT_FALSE(before.empty());
  for (const fs::path& out : outs) EXPECT_EQ(text_export(out), before) << out.filename();
}

/// What a fix with the school's profile records on a faulty thesis, and the records no
/// fault of its truth explains (none: the thesis is right by its school's rules elsewhere).
struct Expected {
  std::size_t records;
  std::vector<std::string> beyond_truth;  // kind:text of the records no fault explains
};

/// The record's paragraph is one the truth lists (a fault's text, first 12 characters,
/// half-width marks read as the fix writes them), or it answers a fault without one.
bool explained(const change_record& c, const Json& faults) {
  const std::string head = uni::left(uni::strip(c.text), 12);
  std::size_t boxed = 0;
  for (const Json& f : faults) {
    const std::string type = f.value("type", "");
    if (type == "table_boxed") ++boxed;
    if (c.kind == "margin" && type == "margins") return true;
    if (!f.contains("text_head") || c.kind == "table") continue;
    const std::string fixed = docx::replace_punct_in_text(f.value("text_head", "")).first;
    if (uni::left(uni::strip(fixed), 12) == head) return true;
  }
  // A table record names the table by its place among the converted ones.
  return c.kind == "table" && c.text.rfind("表", 0) == 0 && boxed > 0;
}

TEST(FixCorpusHarm, FaultyThesesChangeOnlyTheirFaultyParagraphs) {
  // Every record of each thesis fixed with its school's profile: headings without their
  // style, body fonts and indents, half-width marks, boxed tables and margins that its
  // truth lists, and nothing else.
  const std::map<std::string, Expected> WANT = {
      {"thesis-medium-faults.docx", {15, {}}},
      {"thesis-builtin-faults.docx", {13, {}}},
      {"thesis-autonum-faults.docx", {10, {}}},
      {"thesis-real-shapes.docx", {7, {}}}};
  testsupport::TempDir dir;
  int fixed = 0;
  for (const auto& [name, want] : WANT) {
    const fs::path thesis = testsupport::corpus_path(name);
    if (thesis.empty()) continue;  // its folder is absent
    ++fixed;
    SCOPED_TRACE(name);
    const Json truth = js::read_file(fs::path(thesis).replace_extension(".truth.json"));
    std::ostringstream err;
    const fix_result r = fix(thesis, dir / name, profile_of(thesis), {}, err);
    std::vector<std::string> beyond;
    for (const auto* c : all_records(r))
      if (!explained(*c, truth.at("faults"))) beyond.push_back(c->kind + ":" + c->text);
    EXPECT_EQ(all_records(r).size(), want.records) << shown(all_records(r));
    EXPECT_EQ(beyond, want.beyond_truth);
    const fix_result again = fix(dir / name, dir / ("again_" + name), profile_of(thesis), {}, err);
    EXPECT_EQ(all_records(again).size(), 0u) << shown(all_records(again));
  }
  if (fixed == 0) GTEST_SKIP() << "../shared/corpus is absent";
}

}  // namespace
}  // namespace headings_fix
