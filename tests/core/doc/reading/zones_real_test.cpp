// The zone reading on every real thesis of the shared corpus, against what the thesis
// says of its own headings: the entries of its field-built table of contents (each
// line's text and its contents-style level), or, for a thesis without one, a table of
// its headings and levels written by hand from its rendered pages (zones_real/*.tsv).
// The headings the reading finds, with their levels, are those; every difference is
// stated below, thesis by thesis, with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/reading/zones.h"
#include "core/doc/xml/names.h"
#include "corpus.h"
#include "docx_fixture.h"

using namespace docx;

namespace {

namespace fs = std::filesystem;

/// A heading as a contents line or a kept table names it.
struct Listed {
  int level = 0;
  std::string title;
};

/// A difference between the listed headings and the reading's.
struct Difference {
  /// "level": listed and read at another level; "absent": listed, but no paragraph of the
  /// thesis has that title (a contents field not updated since); "unlisted": read as a
  /// heading, but not listed.
  std::string kind;
  std::string title;
  int listed = 0;  // 0 for "unlisted"
  int read = 0;    // 0 for "absent", and where the reading sees no heading
};

std::string describe(const Difference& d) {
  return d.kind + " 「" + d.title + "」 listed " + std::to_string(d.listed) + ", read " + std::to_string(d.read);
}

/// What a contents line and the heading it names share: the title without its number
/// (typed, or Word's label in front of it), white space or case.
std::string title_key(std::string_view title) {
  static const rx::Regex NUMBER(
      "^(?:第[一二三四五六七八九十百千\\d]+[章篇编节]|chapter\\s*(?:\\d+|[ivx]+|one|two|three|four|five)|"
      "[(（]?[一二三四五六七八九十\\d]+(?:[.．]\\d+)*[)）]?[.．、:：]?)",
      rx::IGNORECASE);
  std::string t = uni::lower(uni::remove_ws(title));
  while (t.ends_with(":") || t.ends_with("：")) t.erase(t.size() - (t.ends_with(":") ? 1 : 3));
  for (int i = 0; i < 2; ++i)
    if (auto m = NUMBER.match(t)) {
      const std::string rest = t.substr(m->byte_end(0));
      if (rest.empty()) break;
      t = rest;
    }
  return t;
}

/// The text of a contents line before its page number: the text before its last tab, or,
/// without a tab, the text without the number that ends it.
std::string entry_title(Element p) {
  static const rx::Regex TRAILING_PAGE("^(.*?)\\s*(?:\\d{1,4}|[IVXLCDMivxlcdm]{1,7})$");
  std::string all, before_tab;
  bool tab = false;
  for (Element e : p.iter()) {
    if (e.is(W_T)) all += e.text();
    else if ((e.is(W_TAB) && e.parent().is(W_R)) || e.is(W_PTAB)) {
      before_tab = all;
      tab = true;
    }
  }
  if (tab) return uni::strip(before_tab);
  if (auto m = TRAILING_PAGE.match(uni::strip(all))) return uni::strip(m->group(1));
  return uni::strip(all);
}

/// The contents-style level of a paragraph ("toc 2", "TOC 2", WPS's numbered ids named so): its digit.
std::optional<int> contents_level(const ParagraphRecord& rec, const StylesMap& styles) {
  if (!rec.style || !is_contents_style(rec.style, styles)) return std::nullopt;
  const StyleRecord* st = styles.find(*rec.style);
  const std::string name = st && st->name ? *st->name : *rec.style;
  if (name.empty() || name.back() < '1' || name.back() > '9') return std::nullopt;
  return name.back() - '0';
}

/// A page's own title: the reading gives it to its structural page (the abstract, the
/// contents, the references, the acknowledgements, an appendix, the conclusion), never as a
/// heading of the body, though a contents field lists it.
bool is_page_title(std::string_view t) {
  return is_structural_title(t) || is_front_matter_title(t) || is_reference_heading(t) ||
         classify_structural_title(t).has_value();
}

struct Thesis {
  LoadedDocx doc;
  StylesMap styles;
  std::vector<ParagraphRecord> paras;
  DocZones zones;

  explicit Thesis(const fs::path& path) : doc(load(path)) {
    const std::optional<XmlDoc> styles_part = styles_part_or_none(doc.pkg);
    const std::optional<XmlDoc> numbering = read_part_or_none(doc.pkg, "word/numbering.xml");
    styles = package_styles(doc.pkg, styles_part ? styles_part->root() : Element());
    paras = paragraphs(doc.root());
    zones = read_zones(paras, styles, numbering ? numbering->root() : Element());
  }
  std::string text(std::size_t i) const { return uni::strip(paras[i].text); }
  /// The heading level the reading gives paragraph `i`; 0 for none.
  int read_level(std::size_t i) const {
    return zones[i].role == Role::Heading && zones[i].heading_level ? *zones[i].heading_level : 0;
  }
};

/// The lines of the thesis's contents field, in order.
std::vector<Listed> contents_field(const Thesis& t) {
  std::vector<Listed> out;
  for (std::size_t i = 0; i < t.paras.size(); ++i) {
    if (!t.zones[i].contents) continue;
    if (const std::optional<int> level = contents_level(t.paras[i], t.styles)) {
      const std::string title = entry_title(t.paras[i].el);
      if (!title.empty()) out.push_back({*level, title});
    }
  }
  return out;
}

/// A kept table: one heading a line, its level, a tab, its title.
std::vector<Listed> kept_table(const fs::path& file) {
  std::vector<Listed> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    out.push_back({std::stoi(line.substr(0, tab)), line.substr(tab + 1)});
  }
  return out;
}

/// The differences between the listed headings and the reading's, from `from` (the body's
/// first chapter for a contents field, whose front matter lists only its pages' titles;
/// the start for a kept table) or from the first listed heading, where that comes later.
/// Each listed title is matched to the first heading, else the first paragraph, after the
/// one matched before it that bears the same title (Word's label before the text
/// counted); a page's own title is passed over.
std::vector<Difference> differences(const Thesis& t, const std::vector<Listed>& listed, std::size_t from) {
  std::vector<Difference> out;
  int deepest = 0;
  for (const Listed& l : listed) deepest = std::max(deepest, l.level);
  std::set<std::size_t> matched;
  std::size_t next = from;
  std::optional<std::size_t> first_match;
  const auto bears = [&](std::size_t i, const std::string& key) {
    const ParaZone& z = t.zones[i];
    if (!z.body_level() || z.role == Role::Copy) return false;
    return title_key(t.text(i)) == key || title_key(z.word_label + t.text(i)) == key;
  };
  for (const Listed& l : listed) {
    if (is_page_title(l.title)) continue;
    const std::string key = title_key(l.title);
    // A heading of that title first, after the one matched before, then before it; then
    // any paragraph of that title.
    std::optional<std::size_t> at;
    for (const bool heading : {true, false}) {
      for (std::size_t i = next; i < t.paras.size() && !at; ++i)
        if (!matched.count(i) && bears(i, key) && (!heading || t.read_level(i))) at = i;
      for (std::size_t i = from; i < next && !at; ++i)
        if (!matched.count(i) && bears(i, key) && (!heading || t.read_level(i))) at = i;
    }
    if (!at) {
      out.push_back({"absent", l.title, l.level, 0});
      continue;
    }
    matched.insert(*at);
    if (!first_match) first_match = *at;
    next = *at + 1;
    if (t.read_level(*at) != l.level) out.push_back({"level", l.title, l.level, t.read_level(*at)});
  }
  // The back matter's headings are its pages' own (a list of publications, an appendix's).
  const std::size_t end = t.zones.back_start.value_or(t.paras.size());
  for (std::size_t i = std::max(from, first_match.value_or(from)); i < end; ++i) {
    const int read = t.read_level(i);
    if (!read || read > deepest || matched.count(i) || is_page_title(t.text(i))) continue;
    out.push_back({"unlisted", uni::left(t.text(i), 40), 0, read});
  }
  return out;
}

/// A difference a thesis is known to have: its kind, a pattern its title matches, the
/// levels, and why.
struct Known {
  const char* kind;
  const char* title;  // a pattern matched at the title's start
  int listed;
  int read;
  const char* why;
};

struct ThesisCase {
  const char* file;
  std::vector<Known> known;
};

bool covers(const Known& k, const Difference& d) {
  const rx::Regex title(k.title);
  return d.kind == k.kind && d.listed == k.listed && d.read == k.read && title.match(d.title).has_value();
}

fs::path kept_dir() { return testsupport::source_dir() / "tests/core/doc/reading/zones_real"; }

// Where a thesis's own list and the reading part, and why. A thesis not named here agrees
// with its list line for line.
const ThesisCase KNOWN[] = {
    {"R-course-usedcar-prices.docx",
     {{"absent", "\\(4\\) 模型调参", 3, 0, "the contents field was made before 5.3's fourth item became 贪心调参"},
      {"unlisted", "贪心调参", 0, 3, "the same item under its new title"},
      {"absent", "\\(4\\) 本赛题示例", 3, 0, "the contents names an item the thesis no longer has"}}},
    {"R-cug-olympic-evaluation.docx",
     {{"unlisted", "第二章", 0, 1,
       "its contents field (converted from Markdown, then edited in WPS) lists 2.1 to 2.5 under 第一章 and has no "
       "line for 第二章 理论基础"}}},
    {"R-dhu-delivery-system.docx",
     {{"level", "\\d+\\.\\d+\\.\\d+ ", 2, 3,
       "its x.y.z headings carry the direct outline level of the x.y ones, so the contents lists them at 2; their "
       "typed numbers and smaller type make them third-level, as the contents' own indents show for 1.1.1 and 1.1.2"},
      {"absent", "前言", 1, 0, "the contents lists a 前言 that no paragraph of the thesis holds as text"},
      {"unlisted", "5\\.1 ", 0, 2, "5.1 结论 and 5.1 展望 came after the contents was last updated"}}},
    {"R-econ-new-productivity.docx",
     {{"absent", "（二） 空间溢出效应的基准回归分析$", 2, 0,
       "the contents predates the rewrite of 五（二） and its parts"},
      {"unlisted", "空间溢出效应的基准回归分析与动态演进分析", 0, 2, "the rewritten section"},
      {"unlisted", "(基准回归与效应分解|涓滴效应的动态演进|空间联立方程估计与遮掩效应诊断|遮掩效应的连续调节机制)", 0, 3,
       "the rewritten section's parts"}}},
    {"R-finance-opinion-leaders.docx",
     {{"absent", "6\\.6\\.1 用层次分析法计算权重Index\\.java$", 3, 0,
       "the heading's paragraph goes on after a line break with 私有变量：, which its contents line leaves out"},
      {"unlisted", "6\\.6\\.1 用层次分析法计算权重Index\\.java私有变量", 0, 3, "the same heading, read whole"}}},
    {"R-fudan-commonsense-planning.docx",
     {{"absent", "(2\\.[345]|3\\.[12]|4\\.2)", 2, 0,
       "its contents field is the template's sample (石器时代, 工业革命 …), never updated"},
      {"absent", "3\\.3\\.[12]", 3, 0, "the sample's Foo and Bar"},
      {"unlisted", ".", 0, 2, "the thesis's own sections, which the sample contents does not list"},
      {"unlisted", ".", 0, 3, "the thesis's own subsections, likewise"}}},
    {"R-jmu-depression-gnn.docx",
     {{"absent", "3\\.3\\.3 ROC", 3, 0,
       "the heading 3.3.3 holds the text of figure 4-3's caption (图 43 混淆矩阵) before its title; its contents "
       "line was made before"},
      {"unlisted", "图 43 混淆矩阵ROC", 0, 3, "the same heading, read whole"}}},
    {"R-shanghaitech-sph-fluid.docx",
     {{"level", "\\d\\.\\d", 3, 2,
       "its x.y and x.y.z headings carry one direct outline level, so the contents lists x.y at 3 under 第N章; Word's "
       "label 1.1 and the typed numbers 2.1 … with their larger type make them second-level, as the contents' "
       "indents show"}}},
    {"R-ustc-wgan.docx",
     {{"level", "第\\d章", 2, 1,
       "its heading styles carry outline levels one below the levels their numbers print: the contents lists the "
       "chapters Word numbers 第1章 … at 2"},
      {"level", "\\d\\.\\d", 3, 2, "and the sections Word numbers 1.1 … at 3"},
      {"unlisted", ".", 0, 3,
       "the subsections Word numbers 4.1.1 … carry no outline level, so Word's contents leaves them out"}}},
};

}  // namespace

TEST(ZonesReal, HeadingsAreTheThesissOwn) {
  const std::vector<testsupport::CorpusDoc> theses = testsupport::corpus_documents_where(
      [](const testsupport::CorpusDoc& d) { return d.kind == testsupport::CorpusKind::RealThesis && d.is_read_by_hand(); });
  if (theses.empty()) GTEST_SKIP() << "no real theses beside the repository";
  for (const testsupport::CorpusDoc& doc : theses) {
    SCOPED_TRACE(doc.name());
    const Thesis t(doc.path);
    std::vector<Listed> listed = contents_field(t);
    const bool field = !listed.empty();
    if (!field) listed = kept_table(kept_dir() / (doc.path.stem().string() + ".tsv"));
    ASSERT_FALSE(listed.empty()) << "neither a contents field nor a kept table";
    const std::vector<Difference> found = differences(t, listed, field ? t.zones.first_chap.value_or(0) : 0);
    const ThesisCase* known = nullptr;
    for (const ThesisCase& c : KNOWN)
      if (doc.name() == c.file) known = &c;
    for (const Difference& d : found) {
      const bool stated = known && std::any_of(known->known.begin(), known->known.end(),
                                               [&](const Known& k) { return covers(k, d); });
      EXPECT_TRUE(stated) << describe(d);
    }
    if (!known) continue;
    for (const Known& k : known->known)
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Difference& d) { return covers(k, d); }))
          << "no longer differs: " << k.kind << " " << k.title << " (" << k.why << ")";
  }
}
