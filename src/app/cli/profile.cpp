// profile.cpp: `profile <template.docx> --out p.json [--json-out f]`: the school
// template's format profile written to a file, read back and summarised.
#include <algorithm>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "core/common/profile_file.h"
#include "core/common/unicode.h"

namespace cli {

// A missing member, or one that is no object, gives an empty list. The sort compares text, so "10"
// comes before "2".
static Json sorted_keys(const Json& profile, const char* key) {
  std::vector<std::string> keys;
  const Json* v = js::find_member(profile, key);
  if (v && v->is_object())
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  return keys;
}

Json profile_brief(const Json& profile) {
  Json brief = Json::object();
  if (!profile.is_object()) return brief;
  brief["heading_levels"] = sorted_keys(profile, "headingStyles");
  const Json* body = js::find_member(profile, "body");
  brief["has_body"] = body != nullptr && js::truthy(*body);
  brief["levels"] = sorted_keys(profile, "levels");
  // An array or object counts its entries, so a list of three gives 3; a string counts its length,
  // and any other kind leaves 0.
  std::size_t annotations = 0;
  if (const Json* a = js::find_member(profile, "annotations")) {
    if (a->is_array() || a->is_object()) annotations = a->size();
    if (a->is_string()) annotations = uni::length(a->get<std::string>());
  }
  brief["annotation_count"] = annotations;
  return brief;
}

int cmd_profile(const std::vector<std::string>& argv, const Context& ctx) {
  if (argv.empty()) {
    return _usage(USAGE_PROFILE, ctx);
  }
  const std::string& tpl = argv[0];
  const auto out = _opt(argv, "--out");
  const auto json_out = _opt(argv, "--json-out");
  // With `profile --out p.json` the first word is the option itself, which would otherwise be
  // taken for the template's path.
  if (_misplaced_operand(argv, {"--out", "--json-out"})) return _refuse_unwritten("profile", "not found: " + tpl, ctx);
  // These two checks come before any refusal that writes to json_out: that path may name the
  // template or --out, and a payload written there would replace the file.
  if (auto clash = _clash({{"the template", tpl}}, {{"--out", out.value_or("")}, {"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("profile", *clash, ctx);
  if (auto unwritable = _unwritable({{"--out", out.value_or("")}, {"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("profile", *unwritable, ctx);
  if (!out || out->empty()) return _refuse("profile", "--out is required", json_out, ctx);
  if (auto why = _unreadable_input(tpl)) return _refuse("profile", *why, json_out, ctx);
  // Drops trace entries left from earlier work, so the traceback add_failure takes belongs to this
  // run.
  failure::clear_trace();
  std::string text;
  try {
    text = ctx.runner.run_build_profile(tpl, *out);
  } catch (const std::exception& e) {
    Json p = payload(false, "profile");
    add_failure(p, "cmd_profile", e);
    return _emit(p, json_out, ctx, 1);
  }
  // Stays null if the read below throws; profile_brief then returns {} and the payload still says
  // ok, with the text the runner returned.
  Json read_back;
  try {
    read_back = profile_file::read(*out);
  } catch (const std::exception&) {
    // Nothing to summarise: the brief stays empty.
  }
  Json p = payload(true, "profile");
  p["template"] = tpl;
  p["out"] = *out;
  p["brief"] = profile_brief(read_back);
  p["profile_text"] = text;
  return _emit(p, json_out, ctx);
}

}  // namespace cli
