// The profile builder over the shared corpus: school templates, the synthetic templates
// whose .truth.json states what their comments require, and the odd packages (each a
// profile or a clear error). Skipped where the corpus is absent.
#include <gtest/gtest.h>

#include <map>

#include "core/common/fileio.h"
#include "core/format_profile/format_profile.h"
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

std::vector<fs::path> templates() {
  std::vector<fs::path> out;
  fs::path corpus = testsupport::corpus_dir();
  if (corpus.empty()) return out;
  for (const char* sub : {"templates", "synthetic"}) {
    if (!fs::is_directory(corpus / sub)) continue;
    for (const auto& e : fs::directory_iterator(corpus / sub)) {
      const std::string name = e.path().filename().string();
      const std::string ext = e.path().extension().string();
      if ((ext == ".docx" || ext == ".dotx") && (std::string(sub) == "templates" || name.rfind("template-", 0) == 0))
        out.push_back(e.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

/// The profile as the builder prints it, checked for the common shape.
Json profile_of(const fs::path& tpl) {
  EngineRun r = run({"format-profile", tpl.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.out.empty());
  if (r.out.empty()) return Json::object();
  EXPECT_EQ(r.out.back(), '\n');
  Json p = js::parse(r.out);
  EXPECT_EQ(keys(p), "source,headings,headingStyles,body,levels,page,tables,refExample,spec,comment_count,page_section");
  EXPECT_EQ(keys(p["levels"]).substr(0, 10), "1,2,3,body");
  return p;
}

}  // namespace

TEST(CorpusProfile, EveryTemplateGivesAProfileAndTheSameTextWithO) {
  const auto files = templates();
  if (files.empty()) GTEST_SKIP() << "../shared/corpus is absent";
  testsupport::TempDir dir;
  for (const auto& tpl : files) {
    SCOPED_TRACE(tpl.filename().string());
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
  fs::path dir = testsupport::corpus_dir() / "templates";
  bool any = false;
  for (const auto& c : CASES) {
    if (!fs::exists(dir / c.file)) continue;
    any = true;
    SCOPED_TRACE(c.file);
    Json p = profile_of(dir / c.file);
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
    fs::path truth_path = tpl;
    truth_path.replace_extension(".truth.json");
    if (!fs::exists(truth_path)) continue;
    any = true;
    SCOPED_TRACE(tpl.filename().string());
    const Json truth = js::parse(fileio::read_file(truth_path));
    const Json p = profile_of(tpl);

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
  fs::path dir = testsupport::corpus_dir() / "robustness";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "corpus robustness folder is absent";
  for (const auto& e : fs::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    EngineRun r = run({"format-profile", e.path().string()});
    if (r.status == 0) {
      EXPECT_NO_THROW(js::parse(r.out));
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(e.path().filename().string()), std::string::npos) << r.err;
    }
  }
}
