// The comment reader and the requirement language over the corpus templates.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>

#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/judgement/template_comments.h"
#include "core/doc/package/package.h"
#include "corpus.h"

using namespace docx;
namespace fs = std::filesystem;

namespace {

// What a comment states but the requirement language does not understand: notes, line
// spacing as a multiple, a hanging indent without its amount, and a bare font name that
// stands after the size name.
bool is_known_gap(const std::string& key, const Json& states, const std::string& text) {
  if (key.starts_with("_")) return true;
  if ((key == "line_rule" || key == "line_val") && states.value("line_rule", "") == "auto") return true;
  if (key == "indent_type" && states[key] == "hanging") return true;
  if (key == "zh_font" && text.find("中文字体") == std::string::npos) {
    const std::size_t font = text.find(states[key].get<std::string>());
    const std::size_t size = text.find(states.value("size", "\x01"));
    return size != std::string::npos && size < font;
  }
  return false;
}

// Every key the parser sets agrees with the plain reading; every key of the plain reading
// is set unless the language knows it does not understand it.
void expect_agrees(const Json& spec, const Json& states, const std::string& text) {
  for (const auto& [key, value] : spec.items()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(states.contains(key)) << js::dump(spec, -1);
    EXPECT_EQ(value, states[key]);
  }
  for (const auto& [key, value] : states.items()) {
    if (!spec.contains(key)) {
      EXPECT_TRUE(is_known_gap(key, states, text)) << "not read: " << key;
    }
  }
}

std::vector<testsupport::CorpusDoc> synthetic_templates() {
  return testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) {
    return d.kind == testsupport::CorpusKind::Synthetic && d.is_template() && !d.truth.empty();
  });
}

}  // namespace

TEST(TemplateCommentsCorpus, SyntheticTemplatesReadAsTheirTruthStates) {
  const auto templates = synthetic_templates();
  if (templates.empty()) GTEST_SKIP() << "no synthetic templates with comments in the corpus";

  for (const auto& doc : templates) {
    const fs::path& path = doc.path;
    SCOPED_TRACE(doc.name());
    const Json truth = js::parse(fileio::read_file(doc.truth));

    const std::vector<comment_record> recs = comments(path);
    ASSERT_EQ(recs.size(), truth["comment_count"].get<std::size_t>());
    Json want_cats = Json::array();
    Json want_page = nullptr;
    for (const comment_record& rec : recs) {
      ASSERT_TRUE(rec.id);
      const Json* tc = nullptr;
      for (const Json& c : truth["comments"])
        if (std::to_string(c["id"].get<int>()) == *rec.id) tc = &c;
      ASSERT_NE(tc, nullptr) << "comment " << *rec.id;
      SCOPED_TRACE(rec.text);
      EXPECT_EQ(rec.text, (*tc)["text"].get<std::string>());
      EXPECT_EQ(rec.author, (*tc)["author"].get<std::string>());

      const std::string cat = (*tc)["category"];
      EXPECT_EQ(categorize_comment(rec.text), cat);
      const Json& states = (*tc)["states"];
      if (cat == "page") {
        EXPECT_EQ(parse_page_spec(rec.text), states);
        want_page = states;
      } else if (cat == "reference" && states.contains("reference_heading")) {
        auto [heading, content] = split_reference_comment(rec.text);
        ASSERT_TRUE(heading);
        expect_agrees(parse_comment_spec(*heading), states["reference_heading"], *heading);
        expect_agrees(parse_comment_spec(content), states["reference"], content);
        want_cats.push_back("reference_heading");
        want_cats.push_back("reference");
      } else {
        const std::string_view own = category_part(cat, rec.text);
        const Json spec = parse_comment_spec(own);
        expect_agrees(spec, states, std::string(own));
        // A comment that names no requirement (an instruction such as "请勿修改页眉")
        // files nothing; a category is listed once, where it is first filed.
        if (!spec.empty() && std::find(want_cats.begin(), want_cats.end(), Json(cat)) == want_cats.end())
          want_cats.push_back(cat);
      }
    }

    const Json specs = extract_comment_specs(recs);
    EXPECT_EQ(specs["count"], truth["comment_count"]);
    EXPECT_EQ(specs["page"], want_page);
    Json got_cats = Json::array();
    for (const auto& [cat, spec] : specs["cats"].items()) got_cats.push_back(cat);
    EXPECT_EQ(got_cats, want_cats);
  }
}

TEST(TemplateCommentsCorpus, EveryCorpusPackageGivesCommentsOrAClearError) {
  const auto& docs = testsupport::corpus_documents();
  if (docs.empty()) GTEST_SKIP() << "no shared corpus beside the repository";
  for (const auto& doc : docs) {
    SCOPED_TRACE(doc.path.string());
    try {
      const std::vector<comment_record> recs = comments(doc.path);
      const Json specs = extract_comment_specs(recs);
      EXPECT_EQ(specs["count"], recs.size());
    } catch (const PackageError&) {
    } catch (const XmlError&) {
    }
  }
}
