// template_comments.cpp: reading a template's comments, filing each under a requirement
// category, and merging their requirement records per category.
#include "core/doc/judgement/template_comments.h"

#include <algorithm>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/requirements.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"

namespace docx {

namespace {

const std::string COMMENTS_ENTRY = "word/comments.xml";

// (category, token), tried in this order: the first token found decides, so the more
// specific words ("二级节标题", "致谢标题", "英文摘要") stand before the words they contain.
const std::vector<std::pair<std::string, std::string>> _COMMENT_CATS = {
    {"h1", "一级标题"},
    {"h1", "章节标题"},
    {"h1", "章标题"},
    {"h3", "二级节标题"},
    {"h3", "二级节"},
    {"h2", "一级节标题"},
    {"h2", "一级节"},
    {"h2", "二级标题"},
    {"h3", "小节标题"},
    {"h2", "节标题"},
    {"h3", "三级标题"},
    {"conclusion", "结论标题"},
    {"ack_title", "致谢标题"},
    {"appendix_title", "附录标题"},
    {"ack", "致谢"},
    {"ack", "Acknowledgement"},
    {"ack", "Acknowledgements"},
    {"ack", "Acknowledgment"},
    {"ack", "Acknowledgments"},
    {"appendix", "附录"},
    {"appendix", "Appendix"},
    {"appendix", "Appendices"},
    {"toc", "目录"},
    {"figure_note", "图注"},
    {"figure_note", "图片来源"},
    {"figure_note", "图源"},
    {"figure_note", "图下说明"},
    {"figure", "图题"},
    {"figure", "图名"},
    {"figure", "图标题"},
    {"figure", "图表标题"},
    {"figure", "插图标题"},
    {"figure", "图片标题"},
    {"figure", "图的标题"},
    {"figure", "图序"},
    {"figure", "题注"},
    {"table_note", "表注"},
    {"table_note", "数据来源"},
    {"table_note", "资料来源"},
    {"table_note", "来源说明"},
    {"table_note", "注记"},
    {"table", "表题"},
    {"table", "表头"},
    {"table", "表标题"},
    {"table", "表格标题"},
    {"table", "表的标题"},
    {"table", "表名"},
    {"table", "表序"},
    {"footnote", "脚注"},
    {"reference", "参考文献"},
    {"reference", "参考资料"},
    {"reference", "引用文献"},
    {"reference", "References"},
    {"reference", "Bibliography"},
    {"reference_heading", "__REF_HEADING__"},
    {"en_keywords", "Key words"},
    {"keywords", "关键词"},
    {"en_abstract", "英文摘要"},
    {"abstract_title", "摘要标题"},
    {"abstract", "摘要"},
    {"title", "题目"},
    {"title", "论文题目"},
    {"page", "页边距"},
    {"body", "正文"},
};

// Words that name the captions of figures and tables alike: a comment on them is both
// categories' requirement.
const std::vector<std::string> BOTH_CAPTIONS = {"图表标题", "图表名", "题注"};

// The caption categories a comment filed under `cat` speaks of: "图题、表题：……" and
// "图表标题：……" state the figure's and the table's captions at once.
std::vector<std::string> caption_categories(std::string_view text, const std::string& cat) {
  std::vector<std::string> out = {cat};
  const std::string other = cat == "figure" ? "table" : "figure";
  bool both = std::any_of(BOTH_CAPTIONS.begin(), BOTH_CAPTIONS.end(),
                          [&](const std::string& w) { return text.find(w) != std::string_view::npos; });
  for (const auto& [c, token] : _COMMENT_CATS)
    if (c == other && text.find(token) != std::string_view::npos) both = true;
  if (both) out.push_back(other);
  return out;
}

// A comment usually opens with its category word; one mentioned in passing near the end
// must not beat it.
constexpr std::size_t CATEGORY_HEAD_CHARS = 20;

// Adds `spec` to the record of `cat`: a later comment overwrites key by key, keys keep
// their first place, new keys go to the end. An empty record files nothing.
void merge_into(Json& cats, const std::string& cat, const level_spec& spec) {
  if (spec.empty()) return;
  if (!cats.contains(cat)) {
    cats[cat] = spec;
  } else {
    cats[cat].update(spec);
  }
}

}  // namespace

std::vector<comment_record> comments(const std::filesystem::path& path) {
  std::vector<comment_record> out;
  std::optional<XmlDoc> doc;
  {
    const Package pkg = Package::open(path);
    doc = read_part(pkg, COMMENTS_ENTRY);
  }
  if (!doc) return out;
  for (Element c : doc->root().children(W_COMMENT)) {
    comment_record rec;
    rec.id = c.attr_opt(W_ID);
    rec.author = std::string(c.attr(W_AUTHOR));
    rec.text = uni::strip(para_text(c));
    out.push_back(std::move(rec));
  }
  return out;
}

std::string categorize_comment(std::string_view text) {
  const std::string head = uni::left(text, CATEGORY_HEAD_CHARS);
  for (const auto& [cat, token] : _COMMENT_CATS)
    if (head.find(token) != std::string::npos) return cat;
  for (const auto& [cat, token] : _COMMENT_CATS)
    if (text.find(token) != std::string_view::npos) return cat;
  return "misc";
}

std::pair<std::optional<std::string>, std::string> split_reference_comment(std::string_view text) {
  // Where a reference comment passes from the list's title to its entries.
  static const rx::Regex _REF_SPLIT_RE(
      "(?:参考文献|参考资料|引用文献|References|Bibliography)?\\s*(?:内容|正文|条目)\\s*[：:]");
  // The marker word alone, found first: searched from every position of a long run of
  // white space, the whole pattern would take time quadratic in the run.
  static const rx::Regex MARKER_WORD("(?:内容|正文|条目)\\s*[：:]");
  static const rx::Regex WHITE_SPACE("\\s");
  constexpr std::size_t LONGEST_TITLE_WORD_CHARS = 12;  // "Bibliography"
  static const std::u32string TRAILING = U"。.，,；; \t";

  auto word = MARKER_WORD.search(text);
  if (!word) return {std::nullopt, std::string(text)};
  // The leftmost match of the whole pattern ends at the first marker word and begins at
  // most one title word before the white space that precedes it.
  std::size_t from = word->byte_start(0);
  while (from > 0) {
    std::size_t prev = from - 1;
    while (prev > 0 && (static_cast<unsigned char>(text[prev]) & 0xC0) == 0x80) --prev;
    if (!WHITE_SPACE.fullmatch(text.substr(prev, from - prev))) break;
    from = prev;
  }
  const std::size_t from_cp = uni::cp_index(text, from);
  auto m = _REF_SPLIT_RE.search(text, from_cp > LONGEST_TITLE_WORD_CHARS ? from_cp - LONGEST_TITLE_WORD_CHARS : 0);
  if (!m) return {std::nullopt, std::string(text)};  // cannot happen: the marker word matches

  std::u32string heading = uni::decode(text.substr(0, m->byte_start(0)));
  while (!heading.empty() && TRAILING.find(heading.back()) != std::u32string::npos) heading.pop_back();
  return {uni::encode(heading), uni::strip(text.substr(m->byte_end(0)))};
}

page_spec parse_page_spec(std::string_view text) {
  struct Side {
    const char* key;
    rx::Regex pattern;
  };
  static const Side SIDES[] = {
      {"top_cm", rx::Regex("上[—\\-~]?\\s*([\\d.]+)\\s*cm")},
      {"bottom_cm", rx::Regex("下[—\\-~]?\\s*([\\d.]+)\\s*cm")},
      {"left_cm", rx::Regex("左[—\\-~]?\\s*([\\d.]+)\\s*cm")},
      {"right_cm", rx::Regex("右[—\\-~]?\\s*([\\d.]+)\\s*cm")},
      {"header_cm", rx::Regex("页眉[边距]?\\s*([\\d.]+)\\s*cm")},
      {"footer_cm", rx::Regex("页脚[边距]?\\s*([\\d.]+)\\s*cm")},
  };
  page_spec spec = Json::object();
  for (const Side& side : SIDES) {
    auto m = side.pattern.search(text);
    if (!m) continue;
    // A run such as "1.2.3" is no number: that side stays unset.
    if (auto cm = num::parse_float(m->group(1))) spec[side.key] = *cm;
  }
  return spec;
}

std::string_view category_part(const std::string& cat, std::string_view text) {
  if (cat != "toc") return text;
  static const rx::Regex NEXT_PART("[；;]\\s*(?:目录)?\\s*(?:内容|正文|条目)");
  const std::optional<rx::Match> m = NEXT_PART.search(text);
  return m ? text.substr(0, m->byte_start(0)) : text;
}

comment_specs extract_comment_specs(const std::vector<comment_record>& comments_list) {
  Json cats = Json::object();
  Json page = nullptr;
  for (const comment_record& rec : comments_list) {
    const std::string cat = categorize_comment(rec.text);
    if (cat == "page") {
      page = parse_page_spec(rec.text);  // the last margin comment wins, even an empty one
    } else if (cat == "reference") {
      auto [heading, content] = split_reference_comment(rec.text);
      if (heading && !heading->empty()) merge_into(cats, "reference_heading", parse_comment_spec(*heading));
      if (!content.empty()) merge_into(cats, "reference", parse_comment_spec(content));
    } else if (cat == "figure" || cat == "table") {
      const level_spec spec = parse_comment_spec(rec.text);
      for (const std::string& c : caption_categories(rec.text, cat)) merge_into(cats, c, spec);
    } else if (cat != "misc") {
      merge_into(cats, cat, parse_comment_spec(category_part(cat, rec.text)));
    }
  }
  comment_specs out = Json::object();
  out["cats"] = std::move(cats);
  out["page"] = std::move(page);
  out["count"] = static_cast<long long>(comments_list.size());
  return out;
}

}  // namespace docx
