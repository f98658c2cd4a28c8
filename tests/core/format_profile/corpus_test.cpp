// The profile builder over the shared corpus: school templates (Word's, real schools' and
// the synthetic ones whose .truth.json states what their comments require), and the odd
// and hostile packages (each a profile or a clear error). Skipped where the corpus is absent.
#include <gtest/gtest.h>

#include <map>

#include "core/common/fileio.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "engine_run.h"

namespace fs = std::filesystem;
using testsupport::EngineRun;

namespace {

EngineRun run(const std::vector<std::string>& args) { return testsupport::run_engine(format_profile::main, args); }

std::string keys(const Json& obj) {
  std::string out;
  for (auto it = obj.begin(); it != obj.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return out;
}

std::string style_ids(const Json& heading_styles) {
  std::string out;
  for (auto it = heading_styles.begin(); it != heading_styles.end(); ++it)
    out += (out.empty() ? "" : ",") + it.key() + ":" + it.value()["styleId"].get<std::string>();
  return out;
}

/// The school templates of every corpus folder: Word's, the real ones and the synthetic ones.
std::vector<testsupport::CorpusDoc> templates() {
  return testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_template(); });
}

/// The profile as the builder prints it, checked for the common shape.
Json profile_of(const fs::path& tpl) {
  EngineRun r = run({"format-profile", tpl.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.out.empty());
  if (r.out.empty()) return Json::object();
  EXPECT_EQ(r.out.back(), '\n');
  Json p = js::parse(r.out);
  EXPECT_EQ(keys(p), "source,headings,headingStyles,body,levels,page,tables,refExample,spec,comment_count,page_section,authority");
  EXPECT_EQ(keys(p["levels"]).substr(0, 10), "1,2,3,body");
  return p;
}

}  // namespace

TEST(CorpusProfile, EveryTemplateGivesAProfileAndTheSameTextWithO) {
  const auto files = templates();
  if (files.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  for (const auto& doc : files) {
    const fs::path& tpl = doc.path;
    SCOPED_TRACE(doc.name());
    EngineRun printed = run({"format-profile", tpl.string()});
    ASSERT_EQ(printed.status, 0) << printed.err;
    auto out_path = (dir / (tpl.stem().string() + ".json")).string();
    EngineRun written = run({"format-profile", tpl.string(), "-o", out_path});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "已写出格式画像 -> " + out_path + "\n");
    EXPECT_EQ(fileio::read_file(out_path) + "\n", printed.out);
    profile_of(tpl);
  }
}

TEST(CorpusProfile, SchoolTemplatesAsAReaderStatesThem) {
  // Read off the templates opened in LibreOffice: the paragraph style of the chapter,
  // section and subsection headings, its size, and the margins of the chapters' section.
  const struct {
    const char* file;
    const char* heading_styles;
    const char* sizes;  // levels "1","2","3" → sz
    const char* page;
  } CASES[] = {
      {"A-neu-template.dotx", "1:10,2:2,3:3", "44,32,28",
       R"({"top":"1418","bottom":"1418","left":"1418","right":"1418","header":"851","footer":"992","gutter":"0"})"},
      // The chapters' section, not the cover's 2.54 cm.
      {"A-seu-template.docx", "1:1,2:2,3:3", "32,28,24",
       R"({"top":"1418","bottom":"1418","left":"1418","right":"1418","header":"720","footer":"720","gutter":"0"})"},
  };
  bool any = false;
  for (const auto& c : CASES) {
    const fs::path tpl = testsupport::corpus_path(c.file);
    if (tpl.empty()) continue;
    any = true;
    SCOPED_TRACE(c.file);
    Json p = profile_of(tpl);
    EXPECT_EQ(style_ids(p["headingStyles"]), c.heading_styles);
    std::string sizes;
    for (const char* k : {"1", "2", "3"}) sizes += (sizes.empty() ? "" : ",") + p["levels"][k].value("sz", Json(0)).dump();
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(p["page"].dump(), c.page);
    EXPECT_EQ(p["comment_count"], 0);
  }
  if (!any) GTEST_SKIP() << "corpus templates are absent";
}

TEST(CorpusProfile, SyntheticTemplatesAgreeWithTheirTruth) {
  bool any = false;
  for (const auto& tpl : templates()) {
    if (tpl.truth.empty()) continue;
    any = true;
    SCOPED_TRACE(tpl.name());
    const Json truth = js::parse(fileio::read_file(tpl.truth));
    const Json p = profile_of(tpl.path);

    std::string want_ids;
    for (auto it = truth["heading_style_ids"].begin(); it != truth["heading_style_ids"].end(); ++it)
      want_ids += (want_ids.empty() ? "" : ",") + it.key() + ":" + it.value().get<std::string>();
    EXPECT_EQ(style_ids(p["headingStyles"]), want_ids);
    EXPECT_EQ(p["comment_count"], truth["comment_count"]);
    EXPECT_EQ(p["tables"]["threeLine"], true);
    // The margins of the section the chapters stand in.
    const std::size_t at = p["page_section"]["section"].get<std::size_t>() - 1;
    const Json& chapters_section = truth["margins"]["sections"][at]["margins"]["twips"];
    for (auto it = chapters_section.begin(); it != chapters_section.end(); ++it)
      EXPECT_EQ(p["page"].value(it.key(), ""), it.value().dump()) << it.key();
    for (auto it = truth["margins"]["comment_cm"].begin(); it != truth["margins"]["comment_cm"].end(); ++it)
      EXPECT_DOUBLE_EQ(p["spec"]["page"].value(it.key(), -1.0), it.value().get<double>()) << it.key();

    // The requirement of each heading level and of the body: fonts, size and alignment
    // always; the other values wherever the profile states them.
    const std::map<std::string, std::string> LEVEL_KEY = {{"h1", "1"}, {"h2", "2"}, {"h3", "3"}, {"body", "body"}};
    for (const auto& [cat, key] : LEVEL_KEY) {
      SCOPED_TRACE(cat);
      const Json& want = truth["effective_requirements"][cat];
      const Json& got = p["levels"][key];
      for (const char* k : {"zh_font", "sz", "align"}) EXPECT_EQ(got.value(k, Json()), want[k]) << k;
      for (const char* k : {"en_font", "bold", "before_pt", "after_pt", "indent_chars", "line_val"}) {
        if (got.contains(k) && want.contains(k)) {
          EXPECT_EQ(got[k], want[k]) << k;
        }
      }
    }
  }
  if (!any) GTEST_SKIP() << "synthetic templates are absent";
}

TEST(CorpusProfile, OddPackagesGiveAProfileOrAClearError) {
  const auto odd = testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_odd_package(); });
  if (odd.empty()) GTEST_SKIP() << "no odd packages in the shared corpus";
  for (const auto& doc : odd) {
    SCOPED_TRACE(doc.name());
    EngineRun r = run({"format-profile", doc.path.string()});
    if (r.status == 0) {
      EXPECT_NO_THROW(js::parse(r.out));
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(doc.name()), std::string::npos) << r.err;
    }
  }
}
