// diagnose.cpp: the one diagnosis of a thesis that the check report and the fixer's
// manual items share, so both count and word the same findings; the merging of findings
// that repeat one fault, their order by severity, and the split into the findings the
// fixer repairs and those the user must handle by hand.
#include "core/format_checker/report.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/records/handoff.h"
#include "core/format_checker/fix_reading.h"

namespace format_checker {

bool profile_present(const Json& profile) { return js::truthy(profile); }

// Whether the school's template sets its data tables boxed: its profile says no three-line
// table is asked (the fix then converts none), so a boxed table is no finding.
static bool profile_allows_boxed_tables(const Json& profile) {
  const Json* tables = profile.is_object() ? js::find_member(profile, "tables") : nullptr;
  const Json* three = tables && tables->is_object() ? js::find_member(*tables, "threeLine") : nullptr;
  return three && three->is_boolean() && !three->get<bool>();
}

template <typename T>
static void append(std::vector<check_issue>& out, T&& more) {
  for (auto& f : more) out.push_back(std::move(f));
}

// Findings of what the thesis says rather than how it is set: a chapter or a heading
// number missing, a reference entry's number or year missing, a table without its 表X-X
// caption. No fix writes text the student did not, so they are the student's to mend.
template <typename T>
static void append_by_hand(std::vector<check_issue>& out, T&& more) {
  for (auto& f : more) f.by_hand = true;
  append(out, std::forward<T>(more));
}

diagnosis _diagnose(const std::filesystem::path& path, const Json& profile, const docx::LoadedDocx* loaded) {
  std::optional<docx::LoadedDocx> opened;
  if (!loaded) loaded = &opened.emplace(docx::load(path));
  return _diagnose(profile, loaded->pkg, loaded->root());
}

diagnosis _diagnose(const Json& profile, const docx::Package& pkg, const docx::Element root) {
  return _diagnose(profile, pkg, root, *docx::styled_paragraphs(pkg, root));
}

diagnosis _diagnose(const Json& profile, const docx::Package& pkg, const docx::Element root,
                    const docx::StyledParagraphs& read) {
  const Paras& paras = read.paras;
  const docx::StylesMap& styles = read.styles;
  // One reading of the zones (places, roles, front and back matter, headings, reference
  // start) for every check; Word's numbering shows the numbers of captions, headings and
  // reference entries that their texts do not hold.
  const std::optional<docx::XmlDoc> numbering_doc = docx::read_part_or_none(pkg, "word/numbering.xml");
  const docx::DocZones zones =
      docx::read_zones(paras, styles, numbering_doc ? numbering_doc->root() : docx::Element());

  diagnosis d;
  d.st = collect_stats(pkg, root, paras, zones, styles);
  const stats& st = d.st;
  // With a profile, heading styles, fonts, sizes, indents and margins are judged against
  // the profile alone; the generic rules for them would contradict the school's own.
  const bool with_profile = profile_present(profile);

  std::vector<check_issue>& all = d.all_issues;
  append_by_hand(all, check_headings(paras, zones));
  if (!with_profile) append(all, check_heading_styles(st));
  if (!profile_allows_boxed_tables(profile)) append(all, check_three_line(st.tables, st.table_judged));
  if (!with_profile) {
    append(all, check_fonts(st.font_c));
    append(all, check_sizes(st.sz_c, st.heading_size_layers));
    append(all, check_indent(st.body_total, st.body_no_indent));
    append_by_hand(all, check_margins(st.margins));
  }
  append(all, check_punct(paras, zones));
  append_by_hand(all, check_references(paras, zones));
  append_by_hand(all, check_captions(paras, st, zones));

  d.struct_issues = check_structural_pages(paras, st, zones);
  // The format of headings and body paragraphs, by the judgement the fix repairs.
  if (with_profile) append(all, template_driven_checks(paras, st, profile, zones, styles, &d.format_fixable));
  else append(all, generic_format_checks(paras, st, zones, styles, &d.format_fixable));
  // What the fix's picture and reference passes will change, read as the fix reads the thesis.
  append(all, check_fix_passes(root, paras, styles, profile, numbering_doc ? numbering_doc->root() : docx::Element()));

  // A finding is one line of the report: a hand line break in the text it quotes shows as
  // a space there, as Word shows the paragraph's lines run on.
  for (check_issue& issue : all) issue.msg = uni::on_one_line(issue.msg);
  all = _merge_similar_issues(all);
  std::stable_sort(all.begin(), all.end(),
                   [](const check_issue& a, const check_issue& b) { return sev_rank(a.severity) < sev_rank(b.severity); });
  return d;
}

// The name a diagnosis is kept under beside its document: the profile is its one input
// besides the package, written out exactly (CBOR keeps numbers' types and strings' bytes,
// which the JSON text would not); nullopt when the profile cannot be written so.
static std::optional<std::string> diagnosis_key(const Json& profile) {
  try {
    const std::vector<std::uint8_t> bytes = Json::to_cbor(profile);
    return "format_checker::diagnosis " + std::string(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::shared_ptr<const diagnosis> diagnose_kept(const std::filesystem::path& path, const Json& profile,
                                               docx::Handoff& handoff) {
  using Kept = std::shared_ptr<const diagnosis>;
  const std::optional<std::string> key = diagnosis_key(profile);
  if (key)
    if (const Kept* kept = handoff.find_reading<Kept>(path, *key)) return *kept;
  Kept made = std::make_shared<const diagnosis>(_diagnose(path, profile, handoff.find(path)));
  if (key) handoff.put_reading(path, std::move(*key), made);
  return made;
}

docx::Reader diagnosis_reader(const Json& profile) {
  std::optional<std::string> key = diagnosis_key(profile);
  if (!key) return {};
  return [profile, key = std::move(*key)](const docx::CopyView& copy) {
    using Kept = std::shared_ptr<const diagnosis>;  // what diagnose_kept looks for
    Kept made = std::make_shared<const diagnosis>(_diagnose(profile, copy.package(), copy.root(), *copy.paragraphs()));
    return std::optional<docx::Reading>(docx::Reading{key, std::move(made)});
  };
}

namespace {

// A message split at its 「…」 excerpts: the text around them and the excerpts in order.
struct QuotedMessage {
  std::string rest;
  std::vector<std::string_view> excerpts;
};

// Each excerpt runs from a 「 to the first 」 after it; a 「 without one after it quotes
// nothing. A message that is not UTF-8 is taken as having no excerpts.
QuotedMessage split_quotes(std::string_view msg) {
  static constexpr std::string_view OPEN = "「", CLOSE = "」";
  QuotedMessage q;
  if (!uni::is_valid_utf8(msg)) {
    q.rest = msg;
    return q;
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = msg.find(OPEN, from);
    const std::size_t close = open == std::string_view::npos ? open : msg.find(CLOSE, open + OPEN.size());
    if (close == std::string_view::npos) break;
    q.rest.append(msg.substr(from, open - from));
    q.excerpts.push_back(msg.substr(open + OPEN.size(), close - open - OPEN.size()));
    from = close + CLOSE.size();
  }
  q.rest.append(msg.substr(from));
  return q;
}

}  // namespace

std::vector<check_issue> _merge_similar_issues(const std::vector<check_issue>& issues, std::size_t examples) {
  struct Slot {
    std::string severity;
    std::string base;
    std::string first;
    bool by_hand = false;
    bool by_fix = false;
    long long count = 0;
    std::vector<std::string> ex;
  };
  std::vector<Slot> slots;  // in the order each key was first met
  std::unordered_map<std::string, std::size_t> bucket;

  for (const check_issue& f : issues) {
    const QuotedMessage quoted = split_quotes(f.msg);
    std::string base = uni::strip(quoted.rest);
    // The severity never holds a NUL, so it separates the two halves of the key.
    std::string key = f.severity + '\0' + base;
    auto [it, fresh] = bucket.try_emplace(std::move(key), slots.size());
    if (fresh) slots.push_back({f.severity, std::move(base), f.msg, false, false, 0, {}});
    Slot& slot = slots[it->second];
    slot.by_hand = slot.by_hand || f.by_hand;
    slot.by_fix = slot.by_fix || f.by_fix;
    ++slot.count;
    for (std::string_view ex : quoted.excerpts)
      if (!ex.empty() && std::find(slot.ex.begin(), slot.ex.end(), ex) == slot.ex.end()) slot.ex.emplace_back(ex);
  }

  std::vector<check_issue> out;
  out.reserve(slots.size());
  for (Slot& s : slots) {
    if (s.count <= 1) {
      out.push_back({s.severity, s.first, s.by_hand, s.by_fix});
      continue;
    }
    std::string msg = s.base;
    for (bool trimmed = true; trimmed;) {
      trimmed = false;
      for (std::string_view end : {"。", ".", "；", ";"}) {
        if (msg.ends_with(end)) {
          msg.resize(msg.size() - end.size());
          trimmed = true;
        }
      }
    }
    msg += "：共 " + num::format_int(s.count) + " 处";
    if (!s.ex.empty()) {
      msg += "（例如 ";
      for (std::size_t i = 0; i < s.ex.size() && i < examples; ++i) {
        if (i) msg += "、";
        msg += "「" + s.ex[i] + "」";
      }
      msg += "）";
    }
    out.push_back({s.severity, std::move(msg), s.by_hand, s.by_fix});
  }
  return out;
}

std::pair<std::vector<check_issue>, std::vector<check_issue>> _split_issues(const std::vector<check_issue>& all_issues) {
  // Structural pages differ too much between schools for the fixer to rebuild them (the
  // titles and text it brings to the school's format say so themselves); a
  // finding that says it needs a hand ("需手动") counts what the fix leaves, and so does
  // one of a kind no fix repairs.
  static constexpr std::string_view MANUAL_KW[] = {"封面", "声明", "结构页", "附录", "原创性声明", "需手动"};
  std::vector<check_issue> auto_items, manual_items;
  for (const check_issue& f : all_issues) {
    const bool manual = f.by_hand || (!f.by_fix && std::any_of(std::begin(MANUAL_KW), std::end(MANUAL_KW), [&](std::string_view w) {
                                        return f.msg.find(w) != std::string::npos;
                                      }));
    (manual ? manual_items : auto_items).push_back(f);
  }
  return {std::move(auto_items), std::move(manual_items)};
}

std::vector<check_issue> collect_manual_items(const std::filesystem::path& path, const Json& profile,
                                              const docx::LoadedDocx* loaded) {
  try {
    return _split_issues(_diagnose(path, profile, loaded).all_issues).second;
  } catch (...) {
    return {};
  }
}

std::vector<check_issue> collect_manual_items(const std::filesystem::path& path, const Json& profile,
                                              docx::Handoff& handoff, bool tables_converted) {
  try {
    auto [auto_items, manual_items] = _split_issues(diagnose_kept(path, profile, handoff)->all_issues);
    if (!tables_converted)
      for (check_issue& f : auto_items)
        if (is_three_line_finding(f)) {
          f.msg += "本次修正未开启三线表转换，表格保持原样；需要时请开启三线表转换（命令行加 `--three-line`）后再修正。";
          f.by_hand = true;
          manual_items.push_back(std::move(f));
        }
    return manual_items;
  } catch (...) {
    return {};
  }
}

}  // namespace format_checker
