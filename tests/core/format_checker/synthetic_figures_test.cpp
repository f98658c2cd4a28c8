// The figures a check must reach on the synthetic theses, whose .truth.json says what a
// reader sees and what was planted: every half-width mark, every reference-number gap and
// boxed table, and nothing more; the heading count; and, against the school's own profile,
// the body section's margins, headings without their style and missing indents. The clean
// thesis gets no finding with its school's profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "checker_fixture.h"
#include "core/common/fileio.h"
#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"

using namespace format_checker;
namespace fs = std::filesystem;

namespace {

Json truth_of(const fs::path& truth) { return js::parse(fileio::read_file(truth)); }

std::vector<std::string> matching(const std::vector<check_issue>& issues, const std::string& piece) {
  std::vector<std::string> out;
  for (const check_issue& i : issues)
    if (i.msg.find(piece) != std::string::npos) out.push_back(i.msg);
  return out;
}

std::string joined(const Json& numbers, const std::string& sep) {
  std::string out;
  for (const Json& n : numbers) out += (out.empty() ? "" : sep) + num::format_int(n.get<long long>());
  return out;
}

}  // namespace

TEST(SyntheticFigures, PlantedFaultsAreFoundAndNothingElse) {
  std::vector<testsupport::CorpusDoc> theses;
  for (const auto& d : testsupport::corpus_documents(testsupport::CorpusKind::Synthetic))
    if (d.is_thesis()) theses.push_back(d);
  if (theses.empty()) GTEST_SKIP() << "../shared/corpus/synthetic is absent";
  for (const auto& doc : theses) {
    SCOPED_TRACE(doc.name());
    ASSERT_TRUE(doc.paired_template) << "its school's template is absent";
    const Json truth = truth_of(doc.truth);
    const diagnosis generic = _diagnose(doc.path, Json());
    const diagnosis school = _diagnose(doc.path, format_profile::extract(*doc.paired_template));

    long long marks = 0;
    std::vector<const Json*> no_style, no_indent;
    bool margins = false;
    for (const Json& f : truth["faults"]) {
      const std::string type = f["type"];
      if (type == "halfwidth_punct")
        for (const Json& c : f["detail"]["changes"]) marks += c["kind"] == "parenthesis" ? 2 : 1;
      if (type == "heading_no_style") no_style.push_back(&f);
      if (type == "first_indent") no_indent.push_back(&f);
      if (type == "margins") margins = true;
    }

    // Half-width marks: every planted one, no other.
    const auto punct = matching(generic.all_issues, "处半角标点");
    if (marks == 0) EXPECT_TRUE(punct.empty());
    else EXPECT_EQ(punct, matching(generic.all_issues, "中文正文检测到 " + num::format_int(marks) + " 处半角标点"));
    EXPECT_EQ(punct.size(), marks ? 1u : 0u);

    // Reference gaps: exactly the planted ones.
    const Json& gaps = truth["references"]["gaps"];
    const auto gap_findings = matching(generic.all_issues, "参考文献编号不连续");
    if (gaps.empty()) EXPECT_TRUE(gap_findings.empty());
    else EXPECT_EQ(gap_findings, std::vector<std::string>{"参考文献编号不连续，缺 [n]：[" + joined(gaps, ", ") + "]"});

    // Boxed tables: exactly the planted ones, numbered from 1.
    Json boxed = Json::array();
    for (const Json& t : truth["tables"])
      if (t["kind"] == "boxed") boxed.push_back(t["table"].get<long long>() + 1);
    const auto box_findings = matching(generic.all_issues, "个表格含左右边线或竖线");
    if (boxed.empty()) {
      EXPECT_TRUE(box_findings.empty());
    } else {
      ASSERT_EQ(box_findings.size(), 1u);
      EXPECT_NE(box_findings[0].find("表 " + joined(boxed, "、") + "）"), std::string::npos) << box_findings[0];
    }

    // Headings: within a few percent of what a reader sees.
    long long want_headings = 0;
    for (const auto& [level, n] : truth["counts"]["headings_per_level"].items()) want_headings += n.get<long long>();
    const long long got_headings = generic.st.heading_builtin + generic.st.heading_custom;
    EXPECT_NEAR(static_cast<double>(got_headings), static_cast<double>(want_headings), 0.03 * want_headings);

    // Against the school's profile.
    EXPECT_EQ(!matching(school.all_issues, "页边距上边应为").empty(), margins);
    const auto quoted_in = [](const std::vector<std::string>& findings, const std::string& text) {
      const std::string head = "「" + uni::left(text, 12);
      for (const std::string& m : findings)
        if (m.find(head) != std::string::npos) return true;
      return false;
    };
    const auto style_findings = matching(school.all_issues, "未使用学校指定样式");
    for (const Json* f : no_style) EXPECT_TRUE(quoted_in(style_findings, (*f)["text_head"])) << (*f)["text_head"];
    const auto indent_findings = matching(school.all_issues, "首行缩进");
    for (const Json* f : no_indent) EXPECT_TRUE(quoted_in(indent_findings, (*f)["text_head"])) << (*f)["text_head"];
    if (truth["faults"].empty()) {
      EXPECT_EQ(school.all_issues, std::vector<check_issue>{});
    }
  }
  // The four theses of corpus/synthetic, and the one of corpus-next/synthetic where present.
  EXPECT_EQ(theses.size(), testsupport::corpus_path("thesis-real-shapes.docx").empty() ? 4u : 5u);
}
