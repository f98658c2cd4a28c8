// The pages outside the chapters under a school's profile, in small packages: the check
// lists a title or a line of the abstracts, the acknowledgements or the appendix among
// what the fix repairs exactly where the fix rewrites it, a title whose school states its
// record alone included; the copy is then right, and a second fix records nothing.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/format_checker/report.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

using namespace pipeline_fixture;

const std::string CHAPTER = p("第一章 绪论") + p("本文研究论文格式的自动检查方法，并给出一种新的实现。");
const std::string BACK = CHAPTER + p("参考文献") + p("[1] 甲. 书[M]. 2020.");
const std::string HEI = R"(<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="黑体"/>)";

// The pages' paragraphs the check names, each once: a finding's message up to its quote's end.
std::set<std::string> named(const std::vector<format_checker::check_issue>& items) {
  static const std::string_view PAGES[] = {"摘要", "英文摘要", "关键词", "致谢", "附录"};
  std::set<std::string> out;
  for (const auto& f : items)
    for (std::string_view page : PAGES)
      if (f.msg.starts_with(page) && f.msg.find("「") != std::string::npos) out.insert(f.msg.substr(0, f.msg.find("」")));
  return out;
}

std::vector<std::string> records(const fix_result& r) {
  std::vector<std::string> out;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const change_record& c : *list)
      if (c.kind.starts_with("structural") || c.kind == "appendix_note") out.push_back(c.kind + ":" + c.text);
  return out;
}

TEST(StructuralAgreement, TheCheckListsAsFixableWhatTheFixRewrites) {
  const struct {
    const char* name;
    const char* levels;
    std::string body;
    std::set<std::string> listed;
    std::vector<std::string> rewritten;
  } CASES[] = {
      {"a title already in the school's format", R"({"abstract": {"sz": 24}, "abstract_title": {"zh_font": "黑体"}})",
       p("摘要", "", HEI) + p("本文研究论文格式问题。", "", R"(<w:sz w:val="24"/>)") + CHAPTER, {}, {}},
      {"a title off the school's format", R"({"abstract": {"zh_font": "宋体"}, "abstract_title": {"zh_font": "黑体"}})",
       p("摘要") + p("本文研究论文格式问题。", "", R"(<w:rFonts w:eastAsia="宋体"/>)") + CHAPTER,
       {"摘要标题「摘要"}, {"structural_title:摘要"}},
      {"a line of the abstract's text", R"({"abstract": {"sz": 24}})",
       p("摘要") + p("本文研究论文格式问题。", "", R"(<w:sz w:val="28"/>)") + CHAPTER,
       {"摘要正文「本文研究论文格式问题。…"}, {"structural:本文研究论文格式问题。"}},
      // The page's text ends at its keywords line, its label set apart by blanks alone,
      // and a note the template left in it is no line of the author's.
      {"a keywords line and a template's note", R"({"abstract": {"sz": 24}})",
       p("摘要") + p("（正文内容）", "", R"(<w:sz w:val="28"/>)") + p("本文研究论文格式问题。", "", R"(<w:sz w:val="28"/>)") +
           p("关键词  格式 论文", "", R"(<w:sz w:val="28"/>)") + p("这一行已不在摘要里。", "", R"(<w:sz w:val="28"/>)") + CHAPTER,
       {"摘要正文「本文研究论文格式问题。…"}, {"structural:本文研究论文格式问题。"}},
      // Schools whose templates set the acknowledgements' title but no sample text under
      // it: the title is brought to its record, the text keeps its look.
      {"the acknowledgements' title's record alone", R"({"ack_title": {"zh_font": "黑体", "align": "center"}})",
       BACK + p("致谢") + p("感谢导师的悉心指导。", "", R"(<w:sz w:val="28"/>)"), {"致谢标题「致谢"}, {"structural_title:致谢"}},
      {"the English abstract's title's record alone", R"({"en_abstract_title": {"bold": true}})",
       p("Abstract") + p("This thesis studies formats.") + CHAPTER, {"英文摘要标题「Abstract"},
       {"structural_title:Abstract"}},
      {"a title's record alone, the title right", R"({"ack_title": {"zh_font": "黑体"}})", BACK + p("致谢", "", HEI), {}, {}},
      // The appendix's title names the appendix, which the fix formats all the same.
      {"an appendix's title", R"({"appendix": {"zh_font": "宋体"}, "appendix_title": {"zh_font": "黑体"}})",
       BACK + p("附录A 问卷"), {"附录标题「附录A 问卷"}, {"structural_title:附录A 问卷", "appendix_note:附录A 问卷"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json profile = js::parse(std::string(R"({"levels": )") + c.levels + "}");
    testsupport::TempDir dir;
    const auto src = testsupport::docx_with_body(dir / "in.docx", c.body, WORD_STYLES);
    const auto [fixable, manual] = format_checker::_split_issues(format_checker::_diagnose(src, profile).all_issues);
    EXPECT_EQ(named(fixable), c.listed);
    EXPECT_EQ(named(manual), std::set<std::string>{});

    std::ostringstream err;
    EXPECT_EQ(records(fix(src, dir / "out.docx", profile, {}, err)), c.rewritten);
    EXPECT_EQ(named(format_checker::_diagnose(dir / "out.docx", profile).all_issues), std::set<std::string>{});
    EXPECT_EQ(records(fix(dir / "out.docx", dir / "again.docx", profile, {}, err)), std::vector<std::string>{});
  }
}

TEST(StructuralAgreement, ATitleSetInItsPlaceByHandKeepsItsPlace) {
  // 「致谢」 typed after a tab to a centre tab stop stands in the middle of its line; set
  // centred besides, it would move off the middle by the tab. Its face is the school's.
  const Json profile = js::parse(R"({"levels": {"ack_title": {"zh_font": "黑体", "align": "center"}}})");
  const std::string TITLE = R"(<w:p><w:pPr><w:tabs><w:tab w:val="center" w:pos="4150"/></w:tabs><w:jc w:val="left"/></w:pPr>)"
                            R"(<w:r><w:tab/></w:r><w:r><w:t>致谢</w:t></w:r></w:p>)";
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", BACK + TITLE, WORD_STYLES);
  std::vector<std::string> messages;
  for (const auto& f : format_checker::_split_issues(format_checker::_diagnose(src, profile).all_issues).first)
    if (f.msg.starts_with("致谢标题")) messages.push_back(f.msg);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("中文字体应为 黑体"), std::string::npos) << messages[0];
  std::ostringstream err;
  EXPECT_EQ(records(fix(src, dir / "out.docx", profile, {}, err)), std::vector<std::string>{"structural_title:致谢"});
  const docx::LoadedDocx out = docx::load(dir / "out.docx");
  const auto paras = out.root().iter(docx::W_P);
  EXPECT_EQ(paras.back().child(docx::W_PPR).child(docx::W_JC).attr(docx::W_VAL), "left");
}

TEST(StructuralAgreement, TheReportSaysWhichPagesTheFixFormats) {
  // Without the school's records for those pages the structural pages are the author's
  // alone; with them the report says what the fix brings to the school's format.
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", p("摘要") + p("本文研究论文格式问题。") + CHAPTER, WORD_STYLES);
  const auto report = [&](const Json& profile) {
    return format_checker::check_report(src.string(), profile, format_checker::_diagnose(src, profile));
  };
  EXPECT_NE(report(Json()).find("结构页（封面/摘要/声明/目录）"), std::string::npos);
  const std::string with_pages = report(js::parse(R"({"levels": {"abstract_title": {"zh_font": "黑体"}}})"));
  EXPECT_EQ(with_pages.find("结构页（封面/摘要/声明/目录）"), std::string::npos);
  EXPECT_NE(with_pages.find("摘要、致谢的标题与正文及附录标题已按学校模板核对"), std::string::npos);
  EXPECT_NE(report(js::parse(R"({"levels": {"body": {"sz": 24}}})")).find("结构页（封面/摘要/声明/目录）"), std::string::npos);
}

}  // namespace
}  // namespace headings_fix
