/*
 * Pins how a Chinese formatting note, as written in a template comment, is turned into a Json
 * record of font, size, weight, alignment, indents and spacing. Each case passes one note to
 * parse_comment_spec and compares the whole record as compact text, so a surplus key fails just as
 * a missing one does. Notes that cannot be understood yield no key, or a null where the rule is
 * clear but its amount is not. The last test checks the size table and the search order from which
 * size names are resolved.
 */
#include "core/doc/judgement/requirements.h"

#include <gtest/gtest.h>

#include <string>

using namespace docx;

namespace {
// Puts the record on one line for comparison as text. That makes key order part of the check and
// keeps 1.0 apart from 1, a difference that comparing numbers by value would hide.
std::string compact(const Json& j) { return js::dump(j, -1); }
}  // namespace

// Two long notes that use many rules at once, to show that the rules do not disturb one another
// when they share a text.
TEST(RequirementLanguage, WorkedExamplesGiveTheRecordsKeyForKey) {
  // The keys come in the parser's order, not the note's: the note names 居中 before 大纲级别, yet
  // outline_level precedes align. The value sz is in half-points, so 小三 at 15 points gives 30.
  EXPECT_EQ(compact(parse_comment_spec("黑体小三号，加粗，居中无缩进，大纲级别1级，段前24磅，段后18磅，单倍行距。")),
            R"({"zh_font":"黑体","size":"小三","sz":30,"bold":true,"outline_level":1,"align":"center",)"
            R"("indent_chars":0,"indent_type":"none","before_pt":24,"after_pt":18,"line_rule":"single"})");
  // A tier's digits is the width of the number it starts from: 1-9 gives 1, 10-99 gives 2 and
  // 100以上 gives 3. The single hanging_cm takes the first amount, 0.6. Spacing given in lines
  // (段前0行) is not understood, so before_pt and after_pt are absent.
  EXPECT_EQ(compact(parse_comment_spec(
                "中文字体为宋体，西文字体为Times New Roman，小四号，两端对齐，大纲级别正文文本，段前0行，段后0行，"
                "固定值20磅。编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0.74厘米编号100以上悬挂缩进0.9厘米")),
            R"({"zh_font":"宋体","en_font":"Times New Roman","size":"小四","sz":24,"outline_level":0,"align":"both",)"
            R"("hanging_cm":0.6,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.74},{"digits":3,"cm":0.9}],)"
            R"("line_rule":"exact","line_val":20})");
}

// Each row isolates one rule or one clash between two rules. Where two readings compete, the
// winner is often set by a fixed precedence and not by place in the text: 居中 beats an earlier 左对齐,
// 单倍行距 beats 固定值, and a first-line indent beats 无缩进. Bold is different, as the first bold word
// decides, with 不加粗 read as false.
TEST(RequirementLanguage, EachRuleOnItsOwn) {
  // A bare font name needs a format signal such as 号, pt or 加粗, so "宋体" alone gives nothing. After
  // a size name it must be the next listed item: "小四号、宋体" gives the font, "小四号宋体" and "小四号、加粗、宋体"
  // do not. After 中文字体为 at most four characters are taken, whatever they are, so "宋体小四号" there
  // yields the font "宋体小四" and still the size 小四.
  const struct {
    // Size names are tried in list order, so "五号，小四" gives 小四, and a name beats a figure in
    // points. Points are doubled and rounded half to even: 10.25 gives 20.5 and so 20, while 10.75
    // gives 21.5 and so 22. The name 小七 is recognised without having a row, which leaves out sz
    // and also keeps a following 12pt from being read.
    const char* name;
    // A std::string and not a pointer, because one row is built at run time from thirty nines.
    // That number is too long to read, so the indent keeps its type and its count becomes null.
    std::string text;
    // Null and absence mean different things in these records. "首行缩进" and "固定值" state a rule
    // without an amount, so the key is there with null, while "段前0.5磅" is not understood and
    // leaves no key.
    const char* want;
  } CASES[] = {
      // nothing known
      {"empty", "", "{}"},
      {"no known word", "请按学校要求排版", "{}"},
      // Chinese font
      {"font after the size name", "小四号宋体", R"({"size":"小四","sz":24})"},
      {"font before the size name", "宋体小四号", R"({"zh_font":"宋体","size":"小四","sz":24})"},
      {"font listed after the size", "小四号、宋体", R"({"zh_font":"宋体","size":"小四","sz":24})"},
      {"font listed after 号字", "采用三号字，黑体，居中", R"({"zh_font":"黑体","size":"三号","sz":32,"align":"center"})"},
      {"a font listed after another item is not the size's", "小四号、加粗、宋体", R"({"size":"小四","sz":24,"bold":true})"},
      {"font without a format signal", "宋体", "{}"},
      {"signal 号 alone", "宋体，三号", R"({"zh_font":"宋体","size":"三号","sz":32})"},
      {"signal pt in any case", "黑体 12PT", R"({"zh_font":"黑体","size":"12pt","sz":24})"},
      {"signal 加粗", "黑体加粗", R"({"zh_font":"黑体","bold":true})"},
      {"list order among fonts", "宋体或黑体小四号", R"({"zh_font":"黑体","size":"小四","sz":24})"},
      {"font with a colon", "中文字体：黑体", R"({"zh_font":"黑体"})"},
      {"white space after the verb", "中文字体为 楷体", R"({"zh_font":"楷体"})"},
      {"U+3000 after the verb", "中文字体为\u3000楷体", R"({"zh_font":"楷体"})"},
      {"four characters at most", "中文字体为方正小标宋简体", R"({"zh_font":"方正小标"})"},
      {"whatever the four are", "中文字体为宋体小四号", R"({"zh_font":"宋体小四","size":"小四","sz":24})"},
      // Latin font
      {"Latin font before a comma", "西文字体为Arial，", R"({"en_font":"Arial"})"},
      {"Latin font at the end", "西文字体是 Times New Roman ", R"({"en_font":"Times New Roman"})"},
      {"Latin font followed by other text", "西文字体为Times New Roman小四号", R"({"size":"小四","sz":24})"},
      {"Latin font run together with the size", "内容采用小四号Times New Roman字体。1.25倍行距",
       R"({"en_font":"Times New Roman","size":"小四","sz":24,"line_rule":"auto","line_val":300})"},
      {"Latin font after 号字 and a space", "五号字 Arial，", R"({"en_font":"Arial","size":"五号","sz":21})"},
      {"Latin font glued to the second size", "中文的用五号宋体，外文的用五号Times New Roman字体",
       R"({"en_font":"Times New Roman","size":"五号","sz":21})"},
      {"Latin font at the end of the note", "小四号Times New Roman", R"({"en_font":"Times New Roman","size":"小四","sz":24})"},
      {"Latin word running on into Chinese is no font", "小四号Word默认字体", R"({"size":"小四","sz":24})"},
      {"Latin letters with digits are no font", "小四号A4纸", R"({"size":"小四","sz":24})"},
      {"a Latin font after a Chinese one is not the size's", "小四号宋体和Times New Roman字体", R"({"size":"小四","sz":24})"},
      // size
      {"小四号 is never 四号", "小四号", R"({"size":"小四","sz":24})"},
      {"小三 before 小四", "小四或小三", R"({"size":"小三","sz":30})"},
      {"list order, not text order", "五号，小四", R"({"size":"小四","sz":24})"},
      {"five point five", "五号", R"({"size":"五号","sz":21})"},
      {"小七 has no row", "小七号", R"({"size":"小七"})"},
      {"小七 stops the points", "小七号 12pt", R"({"size":"小七"})"},
      {"points", "12pt", R"({"size":"12pt","sz":24})"},
      {"points with a fraction", "10.5pt", R"({"size":"10.5pt","sz":21})"},
      {"points to even: down", "10.25PT", R"({"size":"10.25pt","sz":20})"},
      {"points to even: up", "10.75pt", R"({"size":"10.75pt","sz":22})"},
      {"full-width points", "１２pt", R"({"size":"12pt","sz":24})"},
      {"size name beats points", "小四 12pt", R"({"size":"小四","sz":24})"},
      {"%g form", "1234567pt", R"({"size":"1.23457e+06pt","sz":2469134})"},
      // bold and outline level
      {"bold", "黑体三号，加粗", R"({"zh_font":"黑体","size":"三号","sz":32,"bold":true})"},
      {"粗体 is bold", "黑体三号粗体", R"({"zh_font":"黑体","size":"三号","sz":32,"bold":true})"},
      {"不加粗 asks for regular weight", "不加粗", R"({"bold":false})"},
      {"非粗体", "宋体小四号，非粗体", R"({"zh_font":"宋体","size":"小四","sz":24,"bold":false})"},
      {"不要加粗", "不要加粗", R"({"bold":false})"},
      {"the first bold word decides", "标题加粗，正文不加粗", R"({"bold":true})"},
      {"body comment with 不加粗", "正文：宋体小四号，不加粗，两端对齐",
       R"({"zh_font":"宋体","size":"小四","sz":24,"bold":false,"align":"both"})"},
      {"不倾斜 states nothing the record holds", "不倾斜", "{}"},
      {"outline body", "大纲级别正文", R"({"outline_level":0})"},
      {"outline body text", "大纲级别正文文本", R"({"outline_level":0})"},
      {"outline in a numeral", "大纲级别一级", R"({"outline_level":1})"},
      {"outline with spaces", "大纲级别 2 级", R"({"outline_level":2})"},
      {"outline with U+3000", "大纲级别\u30003\u3000级", R"({"outline_level":3})"},
      {"outline six not understood", "大纲级别六级", "{}"},
      // alignment
      {"居中 wins wherever it stands", "左对齐，标题居中", R"({"align":"center"})"},
      {"right", "右对齐", R"({"align":"right"})"},
      // indent
      {"first-line chars", "首行缩进2字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"first-line full-width digit", "首行缩进２字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"first-line in words", "首行缩进两字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"first-line without a count", "首行缩进", R"({"indent_chars":null,"indent_type":"first"})"},
      {"空2格 is a first-line indent", "小四号、宋体、空2格", R"({"zh_font":"宋体","size":"小四","sz":24,"indent_chars":2,"indent_type":"first"})"},
      {"空两格 in words", "段首空两格", R"({"indent_chars":2,"indent_type":"first"})"},
      {"indent of two Chinese characters", "段首缩进两个中文字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"indent the width of two full-width spaces", "段首缩进两个全角空格的宽度", R"({"indent_chars":2,"indent_type":"first"})"},
      {"indent of 2 full-width spaces", "缩进2个全角空格", R"({"indent_chars":2,"indent_type":"first"})"},
      {"a full-width space after a number is no indent", "序号后空一个全角空格", "{}"},
      {"half-width spaces are no indent", "段首缩进两个半角空格", "{}"},
      {"a hanging indent in spaces is no first-line indent", "悬挂缩进两个全角空格", "{}"},
      {"the gap inside a title is no indent", "两字间空一格", "{}"},
      {"a half-width gap is no indent", "空半角两格", "{}"},
      {"顶格 sets the line at the margin", "四号、黑体、顶格", R"({"zh_font":"黑体","size":"四号","sz":28,"indent_chars":0,"indent_type":"none"})"},
      {"first-line beats none", "无缩进；正文首行缩进2字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"不缩进", "不缩进", R"({"indent_chars":0,"indent_type":"none"})"},
      {"首行不缩进", "首行不缩进", R"({"indent_chars":0,"indent_type":"none"})"},
      {"无首行缩进", "居中，无首行缩进", R"({"align":"center","indent_chars":0,"indent_type":"none"})"},
      {"first-line number too long", "首行缩进" + std::string(30, '9') + "字符",
       R"({"indent_chars":null,"indent_type":"first"})"},
      // hanging indent
      {"hanging cm and chars", "悬挂缩进0.74厘米，悬挂缩进2字符", R"({"hanging_cm":0.74,"hanging_chars":2.0})"},
      {"hanging whole cm stays a decimal", "悬挂缩进1厘米", R"({"hanging_cm":1.0})"},
      {"hanging not a number", "悬挂缩进1.2.3厘米", "{}"},
      {"one ranged tier", "编号1~9悬挂缩进0.6厘米", R"({"hanging_cm":0.6,"hanging_tiers":[{"digits":1,"cm":0.6}]})"},
      {"open-ended tier alone", "编号10以上悬挂缩进0.8厘米",
       R"({"hanging_cm":0.8,"hanging_tiers":[{"digits":2,"cm":0.8}]})"},
      {"equal widths keep the first", "编号10-99悬挂缩进0.7厘米编号11-20悬挂缩进0.9厘米",
       R"({"hanging_cm":0.7,"hanging_tiers":[{"digits":2,"cm":0.7}]})"},
      {"tiers sorted by width", "编号10—99悬挂缩进0.74厘米，编号1–9悬挂缩进0.6厘米",
       R"({"hanging_cm":0.74,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.74}]})"},
      {"leading zeros do not count", "编号01-09悬挂缩进0.6厘米",
       R"({"hanging_cm":0.6,"hanging_tiers":[{"digits":1,"cm":0.6}]})"},
      {"open-ended does not replace a ranged tier", "编号10-99悬挂缩进0.7厘米编号10以上悬挂缩进0.9厘米",
       R"({"hanging_cm":0.7,"hanging_tiers":[{"digits":2,"cm":0.7}]})"},
      {"first tier fills an unreadable single value", "悬挂缩进1.2.3厘米，编号1-9悬挂缩进0.6厘米",
       R"({"hanging_tiers":[{"digits":1,"cm":0.6}],"hanging_cm":0.6})"},
      // spacing
      {"both", "段前段后均6磅", R"({"before_pt":6,"after_pt":6})"},
      {"both overrides", "段前12磅，段前段后均6磅", R"({"before_pt":6,"after_pt":6})"},
      {"空 allowed", "段前空 12 磅，段后空6磅", R"({"before_pt":12,"after_pt":6})"},
      {"full-width digits", "段前２４磅", R"({"before_pt":24})"},
      {"lines not understood", "段前0.5行，段后0行", "{}"},
      {"fraction not understood", "段前0.5磅", "{}"},
      // line spacing
      {"exact without a number", "固定值", R"({"line_rule":"exact","line_val":null})"},
      {"single wins", "单倍行距，固定值20磅", R"({"line_rule":"single"})"},
      {"at least", "最小值 12 磅", R"({"line_rule":"atLeast","line_val":12})"},
      {"a multiple of single spacing", "1.5倍行距", R"({"line_rule":"auto","line_val":360})"},
      {"1.25 lines, 行间距", "用1.25倍行间距", R"({"line_rule":"auto","line_val":300})"},
      {"行距 before its multiple", "行距1.25倍", R"({"line_rule":"auto","line_val":300})"},
      {"one line is single", "1倍行距", R"({"line_rule":"single"})"},
      {"spacing before in lines is no line spacing", "段前0.5倍行距", "{}"},
      {"the line spacing after a spacing in lines", "段前0.5倍行距，1.5倍行距", R"({"line_rule":"auto","line_val":360})"},
      {"加黑 is bold", "Times New Roman、加黑、居中", R"({"bold":true,"align":"center"})"},
      // page break
      {"另起一页", "另起一页", R"({"page_break_before":true})"},
      {"另起页", "另起页", R"({"page_break_before":true})"},
      {"新起一页", "新起一页", R"({"page_break_before":true})"},
      {"另起新一页", "另起新一页", R"({"page_break_before":true})"},
  };
  // Hanging tiers are sorted by width and the first tier of a width is kept: 10-99 at 0.7 followed
  // by 11-20 at 0.9 leaves one tier of 0.7. The single hanging_cm follows the text instead, so a
  // note that opens with 10—99 at 0.74 reports 0.74 although the tier of width 1 is listed first.
  // If the single amount is unreadable, as in 1.2.3, the first tier fills it in afterwards, which
  // puts its key behind hanging_tiers.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Line spacing as a multiple is stored in 240ths of a line: 1.5 gives 360 and 1.25 gives 300,
    // while a multiple of 1 becomes the rule "single" with no value. The multiple in 段前0.5倍行距
    // belongs to the space before, so it must not be taken for line spacing.
    EXPECT_EQ(compact(parse_comment_spec(c.text)), c.want);
  }
}

TEST(RequirementLanguage, SizeTable) {
  EXPECT_EQ(SIZE_MAP.size(), 16u);
  // The search list is longer than the table because a name can be recognised without having a
  // size: 小七 is read from a note, yet size_of finds no row for it.
  EXPECT_EQ(_SIZE_ORDER.size(), 18u);
  // Has to be an ASSERT, since the next two lines dereference the result.
  ASSERT_TRUE(size_of("五号"));
  // Half-points let a size such as 10.5 points be held as the whole number 21.
  EXPECT_EQ(size_of("五号")->half_points, 21);
  EXPECT_EQ(size_of("五号")->points, 10.5);
  EXPECT_FALSE(size_of("小七"));
  // Every name with a row is searched for, and a 小 name always precedes its plain name.
  for (const auto& [name, row] : SIZE_MAP) {
    SCOPED_TRACE(name);
    // The cast drops a fraction, but sizes in steps of half a point double to whole numbers, as
    // 10.5 does to 21. Both columns must be changed together when a row is edited.
    EXPECT_EQ(row.half_points, static_cast<int>(row.points * 2));
    // A row whose name is not in the search list would never be picked out of a note, so a new
    // size has to be entered in both places.
    EXPECT_NE(std::find(_SIZE_ORDER.begin(), _SIZE_ORDER.end(), name), _SIZE_ORDER.end());
  }
}
