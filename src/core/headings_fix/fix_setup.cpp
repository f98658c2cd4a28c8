// fix_setup.cpp: the entry of the fix and its set-up: the profile read into template or
// generic mode (the heading style of each level and its display name, the template's
// definitions prepared for injection), the input opened once, and the paragraph zones.
#include <algorithm>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "core/common/fileio.h"
#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "core/doc/judgement/punct.h"
#include "core/doc/reading/contents_field.h"
#include "core/doc/reading/heading_styles.h"
#include "core/format_checker/format_checker.h"
#include "core/headings_fix/detail.h"
#include "core/headings_fix/fix_run.h"

namespace headings_fix {

namespace run {

const StyleLevelMap STYLE_FOR = {{1, "Heading1"}, {2, "Heading2"}, {3, "Heading3"}};
const std::map<int, std::pair<std::optional<std::string>, std::string>> DISP_GENERIC = {
    {1, {"Heading1", "标题1"}}, {2, {"Heading2", "标题2"}}, {3, {"Heading3", "标题3"}}};

namespace {

const Json EMPTY_OBJECT = Json::object();

std::string type_name(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? d.get() : typeid(e).name();
}

int level_key(const std::string& key) {
  const auto v = num::parse_int(key);
  if (!v || *v < -1000000 || *v > 1000000) throw ProfileError("格式画像 headingStyles 的键不是整数：" + key);
  return static_cast<int>(*v);
}

std::string text_member(const Json& rec, const char* key) {
  const Json* v = js::find_member(rec, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The shape every reader of a profile takes (the check refuses what the fix refuses);
// null stands for the generic rules.
void check_shape(const Json& profile) {
  if (profile.is_null()) return;
  try {
    profile_file::check_shape(profile);
  } catch (const profile_file::ProfileError& e) {
    throw ProfileError(e.what());
  }
}

}  // namespace

/// Puts the template's definitions where they do no harm in the thesis, and points the
/// heading levels, their display and the heading style ids at the ids they go in under.
static void place_definitions(FixRun& r, const Json& hs) {
  // The first heading-style entry of each style id, found once for all definitions.
  std::unordered_map<std::string, std::pair<const std::string*, const Json*>> first_entry;
  for (auto it = hs.begin(); it != hs.end(); ++it) first_entry.try_emplace(text_member(*it, "styleId"), &it.key(), &*it);
  std::vector<TemplateStyleDef> defs;
  for (const auto& [sid, xml] : r.need_defs) {
    TemplateStyleDef d;
    d.id = sid;
    d.xml = xml;
    if (auto found = first_entry.find(sid); found != first_entry.end()) {
      const auto [key, rec] = found->second;
      const Json* lv = js::find_member(*rec, "level");
      const std::optional<double> n = lv ? js::number_value(*lv) : std::nullopt;
      d.level = n ? static_cast<int>(*n) : level_key(*key);
      d.east_asia_face = text_member(*rec, "font");
    }
    if (d.level >= 1 && d.level <= 9) d.want = r.lvl_spec(std::to_string(d.level), "h" + std::to_string(d.level));
    defs.push_back(std::move(d));
  }
  std::map<std::string, std::string> placed_as;
  r.need_defs = _place_style_defs(defs, r.styles_map, r.styles_doc ? r.styles_doc->root() : Element{},
                                  r.defined_num_ids, placed_as, *r.err);
  // Each id is looked up once, in the template's terms: WPS's "2" may be where the
  // template's "1" goes while the template's "2" goes to "3".
  auto placed = [&](const std::string& sid) {
    auto it = placed_as.find(sid);
    return it == placed_as.end() ? sid : it->second;
  };
  for (auto& [lv, sid] : r.style_for) sid = placed(sid);
  for (auto& [lv, shown] : r.disp)
    if (shown.first) shown.first = placed(*shown.first);
  // A template id that names another style in this thesis (WPS's "1" is Normal) is no
  // heading style here.
  StyleIdSet sids;
  for (const std::string& sid : r.heading_sids) sids.insert(placed(sid));
  r.heading_sids = std::move(sids);
}

/// The styles as the copy will show them, so that a heading moved onto a placed
/// definition is measured against the look that definition gives it. Finishing writes
/// the definitions and reports those it skips; nothing is reported twice.
static void read_styles_after(FixRun& r) {
  if (r.need_defs.empty()) return;
  std::ostringstream reported_when_written;
  try {
    r.styles_after_doc = _styles_with_defs(r.doc.pkg, r.need_defs, reported_when_written);
    r.styles_after = docx::package_styles(r.doc.pkg, r.styles_after_doc->root());
  } catch (const std::exception&) {
    // Definitions that do not go in leave the thesis's styles as the copy shows them.
    r.styles_after_doc.reset();
  }
}

const Json& FixRun::levels() const {
  const Json* lv = has_profile() ? js::find_member(profile, "levels") : nullptr;
  return lv && lv->is_object() ? *lv : EMPTY_OBJECT;
}

level_spec FixRun::lvl_spec(std::string_view key, std::string_view cat_key) const {
  if (!has_profile()) return Json::object();
  return format_checker::_eff_level_spec(profile, key, cat_key);
}

void report_skip(FixRun& r, std::string_view tag, std::string_view where, const std::exception& e) {
  *r.err << tag << type_name(e) << "(" << e.what() << ")\n  in " << where << "\n";
}

const Json* FixRun::requirement(std::string_view key) const {
  const Json* v = js::find_member(levels(), key);
  if (!v || !js::truthy(*v)) return nullptr;
  if (!v->is_object()) throw ProfileError("格式画像 levels." + std::string(key) + " 不是 JSON 对象");
  return v;
}

bool rewrite_to(FixRun& r, const docx::ParaReading& before, const level_spec& spec, change_record c) {
  std::vector<docx::FormatFault> faults = docx::format_faults(before, spec);
  if (faults.empty()) return false;
  _write_faults(before, faults, spec);
  // What met the record at the old size may fail it at the new one (a line height at least
  // as high as asked is alike only where it is roomy for the text): what the written
  // paragraph still fails is written too, so that a second fix finds nothing.
  const docx::ParaReading written(before.para(), before.styles());
  const std::vector<docx::FormatFault> still = docx::format_faults(written, spec);
  if (!still.empty()) {
    _write_faults(written, still, spec);
    for (const docx::FormatFault& f : still)
      if (std::none_of(faults.begin(), faults.end(), [&](const docx::FormatFault& g) { return g.prop == f.prop; }))
        faults.push_back(f);
  }
  const ChangeTexts texts = _change_texts(faults, spec);
  c.old = texts.was;
  c.new_ = texts.now;
  c.new_name = texts.now;
  c._para = before.para();
  r.changes.push_back(std::move(c));
  return true;
}

void push_hint(FixRun& r, docx::Element p, const char* kind, std::string text, const char* kept, const char* left,
               std::string note) {
  change_record c;
  c.kind = kind;
  c.text = std::move(text);
  c.old = kept;
  c.new_ = left;
  c.new_name = c.new_;
  c.conf = HINT_CONF;
  c._para = p;
  c.note = std::move(note);
  r.changes.push_back(std::move(c));
}

bool rewrite_to(FixRun& r, docx::Element p, std::string_view text, const level_spec& spec, const char* kind,
                std::size_t excerpt_len, double conf) {
  // An empty line is never formatted (see body_branch).
  if (uni::strip(text).empty()) return false;
  change_record c;
  c.kind = kind;
  c.text = uni::left(text, excerpt_len);
  c.conf = conf;
  const bool changed = rewrite_to(r, docx::ParaReading(p, r.styles_map), spec, std::move(c));
  // A school's definition placed under the paragraph's style (a chapter style that 摘要
  // shares) would show it otherwise: what it would then fail is written as the reader
  // saw it, with no record, since the reader sees no change; a second fix finds it right.
  if (r.styles_after_doc) {
    const docx::ParaReading shown(p, r.styles_shown());
    const std::vector<docx::FormatFault> faults = docx::format_faults(shown, spec);
    if (!faults.empty()) _write_faults(shown, faults, spec);
  }
  return changed;
}

void set_up(FixRun& r) {
  const Json* hs = r.has_profile() ? js::find_member(r.profile, "headingStyles") : nullptr;
  if (hs && !hs->is_object()) hs = nullptr;  // an empty value: the shape check let nothing else through
  if (hs) r.heading_sids = school_heading_sids(r.profile);

  r.contents_styles = docx::contents_field_styles(r.root(), r.styles_map);
  r.numbering = docx::read_part(r.doc.pkg, "word/numbering.xml");
  r.defined_num_ids = detail::defined_num_ids(r.numbering ? r.numbering->root() : docx::Element());
  r.template_exact = hs && !hs->empty();
  if (r.template_exact) {
    r.style_for = _style_map_from_profile(r.profile);
    for (const auto& [lv, sid] : r.style_for) r.school_levels.insert(lv);
    for (const auto& [key, rec] : hs->items()) {
      if (!js::truthy(rec)) continue;  // an empty entry reads as no style for its level
      const std::string sid = text_member(rec, "styleId");
      const std::string name = text_member(rec, "name");
      r.disp[level_key(key)] = {sid.empty() ? std::nullopt : std::optional<std::string>(sid), name.empty() ? sid : name};
    }
    const Json* source = js::find_member(r.profile, "source");
    if (!source || !js::truthy(*source)) {
      r.tmpl_name = "学校模板";
    } else {
      if (!source->is_string()) throw ProfileError("格式画像的 source 不是文本");
      const std::string s = source->get<std::string>();
      const auto cut = s.find_last_of("/\\");
      r.tmpl_name = cut == std::string::npos ? s : s.substr(cut + 1);
    }
    for (int lv = 1; lv <= 3; ++lv) {
      if (!r.style_for.count(lv)) r.style_for[lv] = STYLE_FOR.at(lv);
      if (!r.disp.count(lv)) r.disp[lv] = {STYLE_FOR.at(lv), DISP_GENERIC.at(lv).second};
    }
    r.need_defs = _build_need_defs(r.profile, *r.err);
    place_definitions(r, *hs);
    read_styles_after(r);
  } else {
    r.style_for = STYLE_FOR;
    r.disp = DISP_GENERIC;
    r.tmpl_name = "通用标题样式";
  }
  r.zones = paragraph_zones(r.root(), r.styles_map, r.heading_sids, r.numbering ? r.numbering->root() : docx::Element());
  // A thesis faulty throughout gives most paragraphs a formatting record and a punctuation
  // record: room for them all at once spares moving thousands of records as the list
  // grows, and room never used is never touched.
  r.changes.reserve(2 * r.zones.paras_list.size());
}

}  // namespace run

fix_result fix(const std::filesystem::path& src, const std::filesystem::path& dst, const Json& profile,
               const fix_options& options, std::ostream& err, docx::Handoff* handoff) {
  // The input is read while the output is written: two names for one file are refused
  // before anything is opened.
  if (fileio::same_target(src, dst))
    throw docx::PackageWriteError("输出文件不能与输入文件相同：" + dst.string());
  Json prof = profile;
  run::check_shape(prof);
  docx::normalize_heading_styles(prof);

  // The punctuation pass lengthens texts: they are read with room for it.
  run::FixRun r(docx::load(src, handoff, docx::full_width_room));
  r.src = src;
  r.dst = dst;
  r.profile = std::move(prof);
  r.opts = options;
  r.err = &err;
  // A diagnosis of the copy with the profile the fix was given is kept for the manual
  // items and for a check of the copy; the readers the handoff asks for serve the steps
  // after the fix.
  if (handoff) {
    r.copy_readers.push_back(format_checker::diagnosis_reader(profile));
    for (const docx::Reader& reader : handoff->copy_readers()) r.copy_readers.push_back(reader);
  }
  // The styles part stays parsed for the whole run: the records' elements point into it.
  r.styles_doc = docx::read_part(r.doc.pkg, "word/styles.xml");
  r.styles_map = docx::package_styles(r.doc.pkg, r.styles_doc ? r.styles_doc->root() : docx::Element());

  run::set_up(r);
  run::prepare(r);
  run::heading_body_pass(r);
  run::caption_pass(r);
  run::footnote_pass(r);
  run::structural_pages_pass(r);
  run::reference_pass(r);
  run::late_passes(r);
  run::keep_unrecorded_look(r);
  fix_result res = run::finish(r);
  if (handoff) {
    // The tree is what was just written: the next reader of `dst` takes it as it is.
    try {
      handoff->put(dst, docx::LoadedDocx{docx::Package::open(dst), std::move(r.doc.doc)});
      for (docx::Reading& reading : r.copy_readings) handoff->put_reading(dst, std::move(reading));
    } catch (const docx::PackageError&) {
      handoff->clear();
    }
  }
  return res;
}

}  // namespace headings_fix
