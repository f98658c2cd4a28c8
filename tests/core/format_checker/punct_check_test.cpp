// Half-width punctuation touching Chinese text.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "core/format_checker/format_checker.h"
#include "core/format_checker/report.h"

using namespace format_checker;
using checkerfix::texts;
using Issues = std::vector<check_issue>;

// The paragraphs after a first chapter heading: the body whose marks the fix changes.
static Paras body(std::vector<std::string> paras) {
  paras.insert(paras.begin(), "第一章 绪论");
  return texts(paras);
}

static const std::string HEAD = "中文正文检测到 ";
static const std::string MID = " 处半角标点（应为全角 ，。；：！？（））。示例：";
// The marks the fix leaves, counted apart for the hand.
static const std::string HAND = "中文正文另有 ";
static const std::string HAND_MID = " 处半角标点需手动修改（一键修正只改中文后的 ,;:?! 与括住中文的括号）。示例：";

TEST(PunctCheck, CountsMarksTouchingChineseCharacters) {
  const struct { const char* name; std::vector<std::string> paras; Issues want; } CASES[] = {
      {"comma between hanzi", {"甲,乙"}, {{"中", HEAD + "1" + MID + "甲,乙"}}},
      {"latin only", {"Hello, world. (Yes)"}, {}},
      {"mark at start judged by its one neighbour, left to the hand", {",中文"}, {{"中", HAND + "1" + HAND_MID + ",中文"}}},
      {"mark alone", {"中文", ","}, {}},
      {"second of two commas does not count", {"中,,x"}, {{"中", HEAD + "1" + MID + "中,,x"}}},
      {"both commas touch hanzi, the second before it", {"中,,文"},
       {{"中", HEAD + "1" + MID + "中,,文"}, {"中", HAND + "1" + HAND_MID + "中,,文"}}},
      {"decimal point between digits", {"约3.5倍"}, {}},
      {"colon after hanzi", {"如下:1"}, {{"中", HEAD + "1" + MID + "如下:1"}}},
      {"blank between keeps the mark legal", {"中文 , x"}, {}},
      {"full-width marks never count", {"中文，句号。"}, {}},
      {"kana is not chinese", {"カ,タ 中"}, {}},
      {"line feed becomes blank", {"上\n,下"}, {{"中", HAND + "1" + HAND_MID + "上 ,下"}}},
      {"mark at the end judged by its one neighbour", {"中文。中文!"}, {{"中", HEAD + "1" + MID + "中文。中文!"}}},
      {"a text that is one mark", {","}, {}},
      {"first and last characters of the range", {"\u3400,\u9FFF"}, {{"中", HEAD + "1" + MID + "\u3400,\u9FFF"}}},
      {"just outside the range", {"\u33FF,\uA000", "\U00020000,x"}, {}},
      {"malformed byte after the mark quoted as U+FFFD", {"中,\xFF"}, {{"中", HEAD + "1" + MID + "中,\uFFFD"}}},
      {"malformed byte between hanzi and mark", {"中\xFF,x"}, {}},
      {"truncated hanzi before the mark", {"a\xE4\xB8,x"}, {}},
      {"stray lead byte before a hanzi", {"\xE4中,x"}, {{"中", HEAD + "1" + MID + "\uFFFD中,x"}}},
      {"two-byte letter before, hanzi after", {"é,中"}, {{"中", HAND + "1" + HAND_MID + "é,中"}}},
      {"brackets around Chinese text", {"(中文)"}, {{"中", HEAD + "2" + MID + "(中文) │ (中文)"}}},
      {"brackets around English after Chinese", {"模型(CNN)"}, {{"中", HAND + "1" + HAND_MID + "模型(CNN)"}}},
      {"a full stop after Chinese text", {"结束."}, {{"中", HAND + "1" + HAND_MID + "结束."}}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_punct(body(c.paras)), c.want);
  }
}

TEST(PunctCheck, ExcerptsAreEightBeforeAndSevenAfter) {
  // 10 characters, the mark, 10 characters: the excerpt starts 8 before and stops 7 after.
  Issues got = check_punct(body({"一二三四五六七八九十,甲乙丙丁戊己庚辛壬癸"}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, HEAD + "1" + MID + "三四五六七八九十,甲乙丙丁戊己庚");
}

TEST(PunctCheck, FiveExcerptsButTheFullCount) {
  Issues got = check_punct(body({"甲,乙", "丙,丁", "戊,己", "庚,辛", "壬,癸", "子,丑"}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, HEAD + "6" + MID + "甲,乙 │ 丙,丁 │ 戊,己 │ 庚,辛 │ 壬,癸");
}

TEST(PunctCheck, StopsAtTheReferenceHeading) {
  EXPECT_EQ(check_punct(body({"正文,内容", "参考文献,列表", "[1] 张三,论文"})),
            (Issues{{"中", HEAD + "1" + MID + "正文,内容"}}));
  EXPECT_EQ(check_punct(body({"参考文献", "[1] 张三,论文"})), Issues{});
}

TEST(PunctCheck, MarksLeftToTheHandAreListedForTheHand) {
  const auto [fixable, by_hand] = _split_issues(check_punct(body({"甲,乙", "结束."})));
  EXPECT_EQ(fixable, (Issues{{"中", HEAD + "1" + MID + "甲,乙"}}));
  EXPECT_EQ(by_hand, (Issues{{"中", HAND + "1" + HAND_MID + "结束."}}));
}

// The abstracts and the acknowledgements are prose of the thesis too, though they stand
// outside the body; a cover or a form is not, and English text has no Chinese for a mark
// to touch.
TEST(PunctCheck, AbstractAndAcknowledgementPagesAreRead) {
  const std::vector<std::string> thesis = {
      "某某大学本科毕业论文", "题目:某某研究",           // cover: not read
      "摘要", "本文研究了格式,提出了方法.", "关键词:格式;检查",  // abstract and keywords: read
      "[摘要] 针对问题,本文提出方法。",                  // a title with its text
      "ABSTRACT", "This thesis, in short: a method.",     // English: no Chinese to touch
      "第一章 绪论", "正文内容。",
      "参考文献", "[1] 张三,论文",                       // the list: not read
      "致谢", "感谢导师,感谢家人...",                    // acknowledgements: read
  };
  const Issues got = check_punct(texts(thesis));
  ASSERT_EQ(got.size(), 1u);
  const std::string& all = got[0].msg;
  // 格式,提出 方法. 关键词: 格式; 问题,本文 导师,感谢 家人... (only the dot that touches 人)
  EXPECT_EQ(all.substr(0, all.find(" 处")), HAND + "7");
  for (const char* unread : {"题目:", "张三,论文"}) EXPECT_EQ(all.find(unread), std::string::npos) << unread;
}

// The Chinese pages of an English-language thesis, its declaration among them, and the
// pages after the reference list are read as the body is; the list itself, a list of the
// author's publications, a form's numbered boxes and an appendix's code are not. The counter-case: the same pages typed right give nothing.
TEST(PunctCheck, ChinesePagesOfEitherLanguageAreRead) {
  const auto thesis = [](const std::string& declaration, const std::string& summary, const std::string& thanks) {
    return texts({"学位论文原创性声明", declaration, "□ 1.不保密，适用本授权书。", "内容提要", summary, "ABSTRACT",
                  "This thesis, in short: a method.", "Chapter 1 Introduction", "The method works. It is fast (and small).",
                  "References", "[1] Zhang S. A paper[J]. Journal, 2020: 1-2.", "[2] 张三,论文[J].学报,2019.",
                  "攻读学位期间发表的论文", "王五. 一种方法,学报. 2021.", "致谢", thanks, "附录", "代码:print(x)"});
  };
  const Issues got = check_punct(thesis("本人郑重声明.所呈交的论文是本人的研究成果。", "本文研究格式.提出一种方法。",
                                        "感谢导师的指导!"));
  // 声明.所 格式.提出 指导!: marks the fix leaves on these pages, listed for the hand.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg, HAND + "3" + HAND_MID + "本人郑重声明.所呈交的论文是 │ 本文研究格式.提出一种方法。 │ 感谢导师的指导!");
  EXPECT_EQ(check_punct(thesis("本人郑重声明：所呈交的论文是本人的研究成果。", "本文研究格式，提出一种方法。",
                               "感谢导师的指导！")),
            Issues{});
}

// Marks that are no punctuation of the sentence: a file's extension, a formula in its
// brackets and a pair of numbers (an interval, a point) keep their marks; a comma after
// the formula does not.
TEST(PunctCheck, ExtensionsAndFormulasKeepTheirMarks) {
  const struct { const char* name; const char* text; std::string want; } CASES[] = {
      {"a file extension", "输出的文件为.csv文件，保存于.osim文件中。", ""},
      {"a list of extensions", "涉及到的.csv、.trc以及.mot文件均为文本", ""},
      {"a full stop after Chinese still counts", "结束.然后", HAND + "1"},
      {"a formula in brackets", "损失函数为(X_real-X_fake)表示", ""},
      {"a code expression with calls in brackets", "简略观察数据(head()+shape)，再看分布", ""},
      {"a comma after the formula counts", "函数为(x+y)2,生成器", HAND + "1"},
      {"an abbreviation in brackets counts", "层次分析法(AHP)计算", HAND + "2"},
      // An item's number run into the sentence after its colon or the last item's end.
      {"numbered items within a sentence", "完成的功能有：1.对数据库的操作；2.提供简化的命令；3.分割与组合。", ""},
      {"a full stop after a number and Chinese still counts", "增长到了3.然后下降", HAND + "1"},
      // A pair of numbers in brackets is notation: an interval, a point, a shape.
      {"an interval of numbers", "将输入映射在区间(0,1)上，即", ""},
      {"a half-open interval and a shape", "取值为[0.5, +∞)时，卷积核大小是(5,5)，步长为2", ""},
      {"a comma after the interval counts", "映射在(0,1),即", HAND + "1"},
      {"an abbreviation beside the numbers counts", "图像尺寸(28,28)经过(CNN)提取", HAND + "2"},
      // A list number typed 「(1).」 and a sequence number within a sentence keep their stops.
      {"a bracketed list number with a stop", "(1).基于神经网络的文本分析", ""},
      {"numbered items after a half-width colon (the colon the fix mends)", "测试系统的各项指标: 1.准确率测试，2.召回率测试", HEAD + "1"},
      {"a step's number after its word", "Step 1.初始化：创建使用路径集", ""},
      {"a word's stop before Chinese mid-line still counts", "结果见 Step 1.然后", HAND + "1"},
      {"sequence numbers within a sentence", "主要功能包括：1.支持自定义词典，2.支持并行分词", ""},
      {"a version's stop is no sequence number", "采用版本v2.然后部署", HAND + "1"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Issues got = check_punct(body({c.text}));
    const std::string head = got.empty() ? "" : got[0].msg.substr(0, got[0].msg.find(" 处"));
    EXPECT_EQ(head, c.want);
  }
}

// A heading's or a caption's words are Chinese text of the body as its sentences are: the
// marks against them are left to the hand (the fix changes prose only). Their own numbers,
// a pair of numbers and the lines of the contents keep their marks.
TEST(PunctCheck, HeadingsAndCaptionsOfTheBodyAreRead) {
  const struct { const char* name; const char* text; std::string want; } CASES[] = {
      {"brackets in a heading", "4.4 印刷电路板(PCB)的设计与开发", HAND + "2"},
      {"brackets around Chinese in a caption", "表3-3 学生表(续)", HAND + "2"},
      {"a colon in a figure's caption", "图5.2 测量时序举例:时序图", HAND + "1"},
      {"a heading's number with a stop after it", "5.2.2.用户个人信息管理", ""},
      {"a caption's chapter number", "图4.5 判断题题库", ""},
      {"a point of two numbers in a caption", "图2-5 图像卷积示意(2,2)", ""},
      {"sub-figure labels", "图3-1 登录界面 (a)账号密码登录 (b)人脸识别登录", ""},
      {"sub-figure labels without their opening bracket", "图3-2 隶属度函数 a)三角型 b)S型", ""},
      {"a contents line", "4.4 印刷电路板(PCB)的设计与开发........12", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Issues got = check_punct(body({c.text, "正文内容。"}));
    const std::string head = got.empty() ? "" : got[0].msg.substr(0, got[0].msg.find(" 处"));
    EXPECT_EQ(head, c.want);
  }
}

// A caption in a table's cell is the table's data, and an appendix's title and caption
// stand after the body with its code and data: neither is read.
TEST(PunctCheck, CaptionsOutsideTheBodyAreNotRead) {
  using checkerfix::para;
  const checkerfix::Thesis in_cell(para("第一章 绪论") + para("正文内容。") +
                                   "<w:tbl><w:tr><w:tc>" + para("表1-1 学生表(续)") + "</w:tc></w:tr></w:tbl>");
  EXPECT_EQ(check_punct(in_cell.paras), Issues{});
  const checkerfix::Thesis at_body(para("第一章 绪论") + para("正文内容。") + para("表1-1 学生表(续)"));
  EXPECT_EQ(check_punct(at_body.paras).size(), 1u);
  // Under a picture: the sub-figure labels keep their brackets.
  const std::string picture =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing><wp:inline><a:graphic><a:graphicData>"
      "<pic:pic/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
  const std::string centred = "<w:jc w:val=\"center\"/>";
  const checkerfix::Thesis figure(para("第一章 绪论") + para("正文内容。") + picture +
                                  para("(a)账号密码登录          (b)人脸识别登录", centred) +
                                  para("图1-1 登录界面", centred));
  EXPECT_EQ(check_punct(figure.paras), Issues{});
}
