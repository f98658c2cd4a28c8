// styles_reqs.cpp: requirement records read from the word processor's own formatting
// (a style definition, or a real paragraph over its style), the key-by-key merge that
// lets a comment requirement outrank a style, and the heading level a style names.
#include "format_profile.h"

#include <cmath>

#include "core/common/numbers.h"
#include "core/common/regex.h"
#include "core/common/unicode.h"
#include "core/doc/reading/keywords.h"
#include "core/doc/records/units.h"
#include "core/doc/xml/names.h"
#include "detail.h"

namespace format_profile {

using docx::prop;

/// A property as an integer; nullopt when absent, null, empty or not an integer text.
static std::optional<long long> prop_int(const PropDict& d, std::string_view key) {
  std::string_view v = prop(d, key);
  if (v.empty()) return std::nullopt;
  return num::parse_int(v);
}

level_spec _style_spec(const PropDict& rpr, const PropDict& ppr) {
  level_spec out = Json::object();

  std::string_view east = prop(rpr, "eastAsia"), ascii = prop(rpr, "ascii"), hansi = prop(rpr, "hAnsi");
  // The Chinese font is the East Asian slot's alone: a Latin font in ascii says nothing
  // of the Chinese text, which keeps the font it inherits.
  if (!east.empty()) out["zh_font"] = std::string(east);
  // A non-empty hAnsi decides alone: a Chinese font there leaves the Latin font open.
  std::string_view latin = !hansi.empty() ? hansi : ascii;
  if (!latin.empty()) {
    if (auto en = docx::normalize_en_font(latin); en && !en->empty()) out["en_font"] = *en;
  }

  if (auto sz = prop_int(rpr, "sz")) out["sz"] = *sz;
  if (rpr.is_object()) {
    auto b = rpr.find("bold");
    if (b != rpr.end() && !b->is_null()) {
      if (b->is_boolean()) out["bold"] = b->get<bool>();
      else if (b->is_string()) out["bold"] = !b->get_ref<const std::string&>().empty();
      else if (b->is_number()) out["bold"] = b->get<double>() != 0;
    }
  }
  if (std::string_view jc = prop(ppr, "jc"); !jc.empty()) out["align"] = std::string(jc);

  // One indent only: the first branch whose source is written decides, even when its
  // amount does not convert. A first-line indent is read as the page shows it, to the
  // nearest whole character (1.71 characters is the template's 2): in hundredths of a
  // character, else in twips over the width of a character of the run's size. Word lays
  // out firstLineChars "0" beside a firstLine in twips as that firstLine.
  const std::string_view first_chars = prop(ppr, "firstLineChars"), first_twips = prop(ppr, "firstLine");
  const bool chars_decide = !first_chars.empty() && (first_twips.empty() || num::parse_int(first_chars) != 0);
  if (!prop(ppr, "hangingChars").empty()) {
    out["indent_type"] = "hanging";
    if (auto v = prop_int(ppr, "hangingChars")) out["hanging_chars"] = static_cast<double>(*v) / 100.0;
  } else if (!prop(ppr, "hanging").empty()) {
    out["indent_type"] = "hanging";
    if (auto v = prop_int(ppr, "hanging")) out["hanging_cm"] = static_cast<double>(*v) / 567.0;
  } else if (chars_decide) {
    out["indent_type"] = "first";
    if (auto v = prop_int(ppr, "firstLineChars")) out["indent_chars"] = num::floor_div(*v + 50, 100);
  } else if (!first_twips.empty()) {
    out["indent_type"] = "first";
    if (auto v = prop_int(ppr, "firstLine"))
      out["indent_chars"] = static_cast<long long>(std::floor(docx::twips_in_chars(*v, prop_int(rpr, "sz")) + 0.5));
  }
  // A centred line takes its place from the centre: a first-line indent under it (most
  // often the body style's, showing through) only pushes it aside and is no requirement.
  if (out.value("align", "") == "center" && out.value("indent_type", "") == "first") {
    const Json& chars = out.contains("indent_chars") ? out["indent_chars"] : Json();
    if (!chars.is_number() || chars.get<double>() != 0) {
      out.erase("indent_type");
      out.erase("indent_chars");
    }
  }

  if (auto line = prop_int(ppr, "line")) {
    std::string_view rule = prop(ppr, "lineRule");
    if (rule == "exact" || rule == "atLeast") {
      out["line_rule"] = std::string(rule);
      out["line_val"] = num::floor_div(*line, 20);
    } else {
      out["line_rule"] = "auto";
      out["line_val"] = *line;  // 240ths of a line
    }
  }
  // Spacing as Word lays it out: in lines (real lines, from hundredths) where a lines
  // value holds, since the points beside it are then only a stale copy; else in points.
  for (const bool before : {true, false}) {
    const std::optional<docx::ParaSpacing> sp = docx::spacing_of(ppr, before);
    if (!sp) continue;
    if (sp->in_lines) out[before ? "before_lines" : "after_lines"] = static_cast<double>(sp->amount) / 100.0;
    else out[before ? "before_pt" : "after_pt"] = num::floor_div(sp->amount, 20);
  }
  return out;
}

level_spec _style_spec(const docx::StyleRecord* info) {
  if (!info) return Json::object();
  return _style_spec(info->rpr.to_json(), info->ppr.to_json());
}

level_spec _effective_style_spec(const std::string& sid, const docx::StylesMap& styles) {
  if (!styles.find(sid)) return Json::object();
  const Json rpr = detail::with_latin_fonts(docx::effective_style_rpr(sid, styles).to_json(),
                                            docx::effective_latin_fonts(docx::Element{}, sid, styles));
  return _style_spec(rpr, docx::effective_style_ppr(sid, styles).to_json());
}

/// Stores the attribute `local` of the main namespace under `key` when it is non-empty.
static void put_attr(PropDict& d, docx::Element e, const char* local, const char* key = nullptr) {
  std::string_view v = e.attr(docx::WR + local);
  if (!v.empty()) d[key ? key : local] = std::string(v);
}

std::pair<PropDict, PropDict> _para_direct_fmt(docx::Element p) {
  PropDict run = Json::object(), par = Json::object();
  for (docx::Element child : p.children()) {
    std::string_view local = child.local();
    if (local == "pPr") {
      for (docx::Element k : child.children()) {
        std::string_view kl = k.local();
        if (kl == "jc") {
          put_attr(par, k, "val", "jc");
        } else if (kl == "ind") {
          auto has = [&](const char* n) { return !k.attr(docx::WR + n).empty(); };
          if (has("hangingChars")) {
            put_attr(par, k, "hangingChars");
            put_attr(par, k, "leftChars");
          } else if (has("hanging")) {
            put_attr(par, k, "hanging");
            put_attr(par, k, "left");
          } else if (has("firstLineChars")) {
            put_attr(par, k, "firstLineChars");
          } else if (has("firstLine")) {
            put_attr(par, k, "firstLine");
          }
        } else if (kl == "spacing") {
          for (const char* n : {"line", "before", "after", "lineRule", "beforeLines", "afterLines"}) put_attr(par, k, n);
        }
      }
    } else if (local == "r" && run.empty()) {
      docx::Element rpr;
      for (docx::Element k : child.children())
        if (k.local() == "rPr") { rpr = k; break; }
      if (!rpr) continue;
      for (docx::Element k : rpr.children()) {
        std::string_view kl = k.local();
        if (kl == "rFonts") {
          for (const char* n : {"eastAsia", "ascii", "hAnsi"}) put_attr(run, k, n);
        } else if (kl == "sz") {
          put_attr(run, k, "val", "sz");
        } else if (kl == "b") {
          run["bold"] = docx::toggle_on(k);
        }
      }
    }
  }
  return {run, par};
}

/// `base` with every non-null entry of `over` written over it.
static PropDict overlay(const PropDict& base, const PropDict& over) {
  PropDict out = base.is_object() ? base : Json::object();
  for (auto it = over.begin(); it != over.end(); ++it)
    if (!it->is_null()) out[it.key()] = *it;
  return out;
}

level_spec _para_xml_spec(docx::Element p, const docx::StylesMap* styles) {
  auto [run, par] = _para_direct_fmt(p);
  PropDict base_run = Json::object(), base_par = Json::object();
  if (styles && !styles->empty()) {
    // What the paragraph's style shows, inherited values included; a paragraph without
    // a style reference has the default paragraph style.
    std::string sid(p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL));
    if (sid.empty()) sid = styles->base_paragraph_style();
    if (styles->find(sid)) {
      base_run = docx::effective_style_rpr(sid, *styles).to_json();
      base_par = docx::effective_style_ppr(sid, *styles).to_json();
    }
  }
  return _style_spec(overlay(base_run, run), overlay(base_par, par));
}

level_spec _merge_specs(const Json& base, const Json& override) {
  level_spec out = base.is_object() ? base : Json::object();
  if (!override.is_object()) return out;
  for (auto it = override.begin(); it != override.end(); ++it)
    if (!it->is_null()) out[it.key()] = *it;
  // One spacing has one amount: a comment's points replace a style's lines, which would
  // otherwise hold over them.
  for (const auto& [pt, lines] : {std::pair{"before_pt", "before_lines"}, std::pair{"after_pt", "after_lines"}}) {
    auto p = override.find(pt), l = override.find(lines);
    if (p != override.end() && !p->is_null() && (l == override.end() || l->is_null())) out.erase(lines);
  }
  return out;
}

std::optional<int> _style_level(const std::optional<std::string>& sid, const std::optional<std::string>& name) {
  static const rx::Regex LEVEL(R"((?:标题|Heading)\s*(\d))", rx::IGNORECASE);
  for (const auto* text : {&sid, &name}) {
    if (auto m = LEVEL.search(text->value_or(""))) {
      std::string digit = m->group(1);
      std::size_t pos = 0;
      return uni::digit_value(uni::next_cp(digit, pos));
    }
  }
  return std::nullopt;
}

}  // namespace format_profile
