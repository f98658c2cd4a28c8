// The checks over the synthetic thesis whose faults its .truth.json states: each fault that
// a generic or template-driven check can see gives its finding, and nothing else breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "checker_fixture.h"
#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/common/unicode.h"
#include "core/format_checker/format_checker.h"
#include "corpus.h"

using namespace format_checker;

namespace {

struct CorpusThesis {
  std::filesystem::path path;
  Json truth;
  docx::LoadedDocx doc;
  Paras paras;
  stats st;
};

bool has_msg(const std::vector<check_issue>& issues, const std::string& sev, const std::string& piece) {
  return std::any_of(issues.begin(), issues.end(),
                     [&](const check_issue& i) { return i.severity == sev && i.msg.find(piece) != std::string::npos; });
}

std::vector<check_issue> generic_checks(const Paras& paras, const stats& st) {
  std::vector<check_issue> out;
  for (auto part : {check_headings(paras), check_heading_styles(st), check_three_line(st.tables), check_fonts(st.font_c),
                    check_sizes(st.sz_c), check_indent(st.body_total, st.body_no_indent), check_margins(st.margins),
                    check_punct(paras), check_references(paras), check_captions(paras, st.tables)})
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

class ChecksCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto thesis = testsupport::corpus_document("thesis-medium-faults.docx");
    if (!thesis || thesis->truth.empty()) GTEST_SKIP() << "synthetic corpus thesis not present";
    truth_ = js::parse(fileio::read_file(thesis->truth));
    doc_.emplace(docx::load(thesis->path));
    paras_ = docx::paragraphs(doc_->root());
    docx::effective_text_props(paras_, docx::load_styles(thesis->path));
    st_ = collect_stats(doc_->pkg, doc_->root(), paras_);
  }
  Json truth_;
  std::optional<docx::LoadedDocx> doc_;
  Paras paras_;
  stats st_;
};

TEST_F(ChecksCorpus, StatisticsMatchTheTruth) {
  const Json& counts = truth_["counts"];
  EXPECT_EQ(st_.para_count, counts["paragraphs_all_in_body"].get<long long>());
  EXPECT_EQ(st_.media, counts["media_files"].get<long long>());
  EXPECT_EQ(static_cast<long long>(st_.tables.size()), counts["tables"].get<long long>());
  EXPECT_EQ(st_.heading_builtin, 0);  // every heading of this thesis uses a custom style
  EXPECT_GT(st_.heading_custom, 0);
  // The margins are the body's section, the last one, not the cover's.
  const Json& body = truth_["sections"].back()["margins"]["twips"];
  for (const char* side : {"top", "bottom", "left", "right"})
    EXPECT_EQ(st_.margins.value(side, ""), std::to_string(body[side].get<int>())) << side;
}

TEST_F(ChecksCorpus, GenericChecksSeeTheStatedFaults) {
  const std::vector<check_issue> got = generic_checks(paras_, st_);
  const Json& counts = truth_["counts"];
  // Custom heading styles, the boxed table (5th table), the stray body fonts, the half-width
  // commas in the body, and the missing reference [26].
  EXPECT_TRUE(has_msg(got, "中", "处使用「自定义样式」、仅 0 处使用 Word 内置标题样式"));
  int boxed_table = 0;
  for (const Json& f : truth_["faults"])
    if (f["type"] == "table_boxed") boxed_table = f["table"].get<int>() + 1;
  EXPECT_TRUE(has_msg(got, "中", "共 1 个表格含左右边线或竖线（非标准三线表特征，表 " + std::to_string(boxed_table) + "）"));
  EXPECT_TRUE(has_msg(got, "中", "楷体("));
  EXPECT_TRUE(has_msg(got, "中", "仿宋("));
  EXPECT_TRUE(has_msg(got, "中", "中文正文检测到 " +
                                     std::to_string(counts["halfwidth_punct_after_cjk_in_body"].get<int>()) +
                                     " 处半角标点"));
  EXPECT_TRUE(has_msg(got, "中", "参考文献编号不连续，缺 [n]：[26]"));
  // The chapters are numbered "1 绪论", "2 …", which the chapter check does not read, and
  // every reference entry names its year.
  EXPECT_FALSE(has_msg(got, "高", "章标题"));
  EXPECT_FALSE(has_msg(got, "低", "条参考文献未检测到出版年"));
}

TEST_F(ChecksCorpus, TemplateChecksSeeTheStatedFaults) {
  // The school's requirements as the truth states them (profile B).
  const Json profile = Json::parse(R"({
    "headingStyles": {"1": {"styleId": "a5"}, "2": {"styleId": "a6"}, "3": {"styleId": "a7"}},
    "levels": {"body": {"zh_font": "宋体", "sz": 24, "indent_type": "first", "indent_chars": 2}},
    "spec": {"page": {"top_cm": 2.8, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 3.0}}})");
  const std::vector<check_issue> got = template_driven_checks(paras_, st_, profile);
  for (const Json& f : truth_["faults"]) {
    const std::string type = f["type"];
    if (type != "body_font" && type != "first_indent" && type != "heading_no_style") continue;
    const std::string head = uni::left(f["text_head"].get<std::string>(), 12);
    SCOPED_TRACE(type + " " + head);
    if (type == "body_font") {
      const std::string found = f["detail"]["found"]["zh_font"];
      EXPECT_TRUE(has_msg(got, "低", "正文「" + head)) << "no finding quotes the paragraph";
      EXPECT_TRUE(has_msg(got, "低", "中文字体应为 宋体（模板样式），实为 " + found + "。"));
    } else if (type == "first_indent") {
      EXPECT_TRUE(has_msg(got, "中", "正文「" + head));
    } else {
      // The heading carries Normal, or no style at all: either way not the school's style.
      EXPECT_TRUE(has_msg(got, "中", "标题「" + f["text_head"].get<std::string>() + "」未使用学校指定样式"));
    }
  }
  // The faulty margins are the body's section, which is the one judged.
  EXPECT_TRUE(has_msg(got, "中", "页边距上边应为 2.80cm"));
}
