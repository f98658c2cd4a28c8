// thesis_parts.h: the paragraphs and tables the benchmarks' generated theses are made of.
#pragma once

#include <string>

namespace bench_thesis {

/// A paragraph of one run; `style` and `ppr` (inside of w:pPr) are optional, `rpr` is the
/// inside of the run's w:rPr.
inline std::string para(const std::string& text, const std::string& style = "", const std::string& ppr = "",
                        const std::string& rpr = R"(<w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/>)") {
  std::string p = "<w:p>";
  if (!style.empty() || !ppr.empty())
    p += "<w:pPr>" + (style.empty() ? "" : "<w:pStyle w:val=\"" + style + "\"/>") + ppr + "</w:pPr>";
  return p + "<w:r><w:rPr>" + rpr + "</w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
}

/// A 5 x 4 table of numbers with top, bottom and inside vertical borders.
inline std::string table() {
  std::string t = R"(<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single"/><w:bottom w:val="single"/>)"
                  R"(<w:insideV w:val="single"/></w:tblBorders></w:tblPr>)";
  for (int r = 0; r < 5; ++r) {
    t += "<w:tr>";
    for (int c = 0; c < 4; ++c) t += "<w:tc><w:p><w:r><w:t>12.5</w:t></w:r></w:p></w:tc>";
    t += "</w:tr>";
  }
  return t + "</w:tbl>";
}

/// The body of a generated thesis to check: about ten pages per chapter (numbered
/// sections, body text with half-width punctuation, two tables with captions), a
/// reference list of five entries per chapter, and the closing section properties.
inline std::string check_thesis_body(int chapters) {
  const std::string sentence = "本文研究了格式检查的方法,并在多个学校的模板上进行了实验验证。";
  std::string body;
  for (const char* t : {"某某大学", "硕士学位论文", "论文题目：格式检查", "学位论文原创性声明", "摘要"}) body += para(t);
  for (int chap = 1; chap <= chapters; ++chap) {
    const std::string c = std::to_string(chap);
    body += para("第" + c + "章 研究内容", "Heading1");
    for (int sec = 1; sec <= 4; ++sec) {
      body += para(c + "." + std::to_string(sec) + " 小节标题", "Heading2");
      for (int i = 0; i < 25; ++i) body += para(sentence + sentence + sentence, "", R"(<w:ind w:firstLineChars="200"/>)");
    }
    for (int k = 1; k <= 2; ++k) {
      body += para("表" + c + "-" + std::to_string(k) + " 实验结果");
      body += table();
    }
  }
  body += para("参考文献", "Heading1");
  for (int i = 1; i <= 5 * chapters; ++i)
    body += para("[" + std::to_string(i) + "] 作者. 论文题目[J]. 学报, 2020, 3(2): 1-9.");
  body += para("致谢", "Heading1");
  body += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return body;
}

/// The body of a short thesis whose numbered reference list, its last entry without its
/// final period, is followed by `tail` short paragraphs "1.1 标题" (chapters pasted after
/// the list, say), which all read as the rest of that entry; and the closing section
/// properties.
inline std::string reference_tail_body(int tail) {
  std::string body = para("第1章 绪论", "Heading1") + para("本文研究了格式检查的方法。", "", R"(<w:ind w:firstLineChars="200"/>)");
  body += para("参考文献", "Heading1");
  for (int i = 1; i <= 20; ++i) body += para("[" + std::to_string(i) + "] 作者. 论文题目[J]. 学报, 2020, 3(2): 1-9.");
  body += para("[21] 作者. 论文题目[J]. 学报, 2020, 3(2): 1-9");
  for (int i = 0; i < tail; ++i) body += para("1.1 标题");
  body += R"(<w:sectPr><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";
  return body;
}

/// The body of a text-heavy thesis: 8,000 paragraphs of three formatted runs each, as a
/// word processor writes long text (about 5 MB of document XML), a chapter title every
/// 200 paragraphs.
inline std::string text_heavy_body() {
  const std::string sentence = "本文研究了格式检查的方法,并在多个学校的模板上进行了实验验证。";
  const std::string run = std::string(R"(<w:r><w:rPr><w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" )"
                                      R"(w:hAnsi="Times New Roman"/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr><w:t>)") +
                          sentence + "</w:t></w:r>";
  std::string body;
  for (int i = 0; i < 8000; ++i) {
    if (i % 200 == 0) { body += para("第" + std::to_string(i / 200 + 1) + "章 研究内容", "Heading1"); continue; }
    body += R"(<w:p><w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200"/></w:pPr>)";
    for (int r = 0; r < 3; ++r) body += run;
    body += "</w:p>";
  }
  return body;
}

}  // namespace bench_thesis
