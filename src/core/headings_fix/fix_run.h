// fix_run.h: the state one run of the fix shares among its passes, and the passes in the
// order the run calls them. Nothing outside this folder includes it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/json.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/format_checker/report.h"
#include "core/headings_fix/change_record.h"
#include "core/headings_fix/fix_zones.h"
#include "core/headings_fix/headings_fix.h"
#include "core/headings_fix/passes.h"

namespace headings_fix::run {

/// The generic heading style of each level, and its display name.
extern const StyleLevelMap STYLE_FOR;
extern const std::map<int, std::pair<std::optional<std::string>, std::string>> DISP_GENERIC;

struct FixRun {
  explicit FixRun(docx::LoadedDocx d) : doc(std::move(d)) {}

  // Arguments.
  std::filesystem::path src, dst;
  Json profile;  // after normalize_heading_styles; null for none
  fix_options opts;
  std::ostream* err = nullptr;

  // Set-up.
  docx::LoadedDocx doc;  // the input package (only read) and the main part's tree
  std::optional<docx::XmlDoc> styles_doc;  // the input's styles part; styles_map points into it
  docx::StylesMap styles_map;
  StyleIdSet heading_sids;
  /// The styles the thesis's contents field lists beside the heading styles.
  std::set<std::string, std::less<>> contents_styles;
  StyleLevelMap style_for;
  bool template_exact = false;
  /// The heading levels the school's profile gives a style of its own (the others take
  /// the generic heading style of their level).
  std::set<int> school_levels;
  std::map<int, std::pair<std::optional<std::string>, std::string>> disp;  // styleId, display name
  std::string tmpl_name;
  NeedDefs need_defs;
  /// The styles part as the copy will hold it, the school's definitions placed in it;
  /// absent without definitions or when they do not go in. `styles_shown` points into it.
  std::optional<docx::XmlDoc> styles_after_doc;
  docx::StylesMap styles_after;
  /// The styles the copy's paragraphs will show: the placed definitions over the thesis's.
  const docx::StylesMap& styles_shown() const { return styles_after_doc ? styles_after : styles_map; }
  para_zones zones;

  // Requirements and preparatory sets.
  level_spec body_spec = Json::object();
  CapTargets cap_targets;
  ParaSet suspected_small;
  /// The text of the structural pages, formatted by their pages' requirements: what the
  /// clean-up after the reference list leaves alone.
  ParaSet structural_text;
  std::optional<docx::XmlDoc> numbering;  // the numbering part, when the package has one
  std::set<std::string, std::less<>> defined_num_ids;  // its w:num ids: Word draws their numbers

  // Accumulators.
  std::vector<change_record> changes;
  long long skipped_residue = 0;
  long long already_ok = 0;
  docx::Replacements replacements;
  /// Heading style ids the heading pass wrote that the thesis does not define, with the
  /// level of their first heading; finishing defines them.
  std::map<std::string, int> undefined_heading_styles;
  int tl_count = 0;

  /// What reads the copy while it is written (its diagnosis, and what the steps after the
  /// fix asked for), for the steps that read the copy next; none for none. What they
  /// read, once written.
  std::vector<docx::Reader> copy_readers;
  std::vector<docx::Reading> copy_readings;

  docx::Element root() const { return doc.root(); }
  /// A non-empty map was given.
  bool has_profile() const { return profile.is_object() && !profile.empty(); }
  /// The profile's `levels` (an empty object when absent, null or empty).
  const Json& levels() const;
  /// `levels` → key when non-empty, else `spec` → `cats` → cat_key when non-empty, else {}.
  level_spec lvl_spec(std::string_view key, std::string_view cat_key) const;

  /// The `levels` entry under `key` when it is non-empty; nullptr when absent, null or
  /// empty. Throws ProfileError when it is given but is no map.
  const Json* requirement(std::string_view key) const;

  void add(std::vector<change_record> records) {
    changes.insert(changes.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
  }
};

/// Runs `body`; an exception is caught and reported on the run's error stream after
/// `tag` ("[图片归一化跳过] ") as its type, message and the place it arose.
template <class Body>
void guarded(FixRun& r, std::string_view tag, std::string_view where, Body&& body);
void report_skip(FixRun& r, std::string_view tag, std::string_view where, const std::exception& e);

template <class Body>
void guarded(FixRun& r, std::string_view tag, std::string_view where, Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    report_skip(r, tag, where, e);
  }
}

/// Brings the properties of `spec` that `p` fails to the record, and nothing else, when
/// it has text; records it as `kind` with `text` cut to `excerpt_len` code points, its
/// `old` and `new` naming each property as it was and as it is now. The paragraph keeps
/// its style. Returns whether it rewrote.
bool rewrite_to(FixRun& r, docx::Element p, std::string_view text, const level_spec& spec, const char* kind,
                std::size_t excerpt_len, double conf);
/// The same, given the paragraph's reading (made before any change to it) and the record
/// to fill; the record is added to the run's changes only when something was rewritten.
bool rewrite_to(FixRun& r, const docx::ParaReading& before, const level_spec& spec, change_record c);

/// A note left for the author, which changes nothing: listed among the records to confirm.
inline constexpr double HINT_CONF = 0.6;
/// A hint record: the paragraph (or what `kept` names of it) is left as it is, and the
/// comment, `note`, asks its author to look.
void push_hint(FixRun& r, docx::Element p, const char* kind, std::string text, const char* kept, const char* left,
               std::string note);

/// The requirement the caption pass rewrites paragraph `idx` to: a caption or note of the
/// body, not too long and holding no picture, with a requirement in the profile; null for
/// every other paragraph and without a profile.
const Json* caption_requirement(const FixRun& r, std::size_t idx);
/// The figure captions whose indent the caption pass leaves as it is: the picture above
/// one that shares its indent keeps it too, the pair standing aligned.
ParaSet captions_keeping_indent(const FixRun& r);

/// Whether Word numbers the paragraphs of style `sid`: the nearest w:numId of its chain
/// names a list the numbering part defines.
bool style_numbers(const FixRun& r, std::string_view sid);

// The run, step by step.
void set_up(FixRun& r);                    // profile, mode, heading styles, definitions
void prepare(FixRun& r);                   // body requirement, clusters, captions, pictures, small text
void heading_body_pass(FixRun& r);
void caption_pass(FixRun& r);
void footnote_pass(FixRun& r);
void structural_pages_pass(FixRun& r);
void reference_pass(FixRun& r);
void late_passes(FixRun& r);               // margins, punctuation, numbering, three-line tables
void keep_unrecorded_look(FixRun& r);      // what no record names keeps its look under a placed style
fix_result finish(FixRun& r);              // split, comments, styles, write, result

}  // namespace headings_fix::run
