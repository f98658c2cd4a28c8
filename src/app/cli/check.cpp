// check.cpp: `check <docx> [--profile p.json] [--json-out f]`: the check report and the
// few numbers of its summary that must agree between builds (no file names in them).
#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "core/format_checker/report.h"

namespace cli {

// Checks one document and emits the report, with six counts drawn from it, as a single JSON
// payload. cmd_check() first settles whether the output path may be written, then whether the
// inputs can be read, and only then runs the engine. _metrics() stores null for a count the report
// lacks, which keeps it distinct from a real 0.
Json _metrics(const std::string& markdown) {
  const format_checker::report_counts c = format_checker::read_report_counts(markdown);
  Json m = Json::object();
  const std::pair<const char*, const std::optional<long long>&> COUNTS[] = {
      {"paragraphs", c.paragraphs}, {"tables", c.tables}, {"issues", c.issues},
      {"high", c.high},             {"mid", c.mid},       {"low", c.low}};
  for (const auto& [key, value] : COUNTS) m[key] = value ? Json(*value) : Json(nullptr);
  return m;
}

int cmd_check(const std::vector<std::string>& argv, const Context& ctx) {
  if (argv.empty()) {
    return _usage(USAGE_CHECK, ctx);
  }
  const std::string& path = argv[0];
  const auto profile = _opt(argv, "--profile");
  const auto json_out = _opt(argv, "--json-out");
  // In "check --json-out f a.docx" the first word is an option, so argv[0] is no document and the
  // refusal goes to the stream only.
  if (_misplaced_operand(argv, {"--profile", "--json-out"})) return _refuse_unwritten("check", "not found: " + path, ctx);
  // An absent option becomes an empty path, which takes no part in the comparison. Without this
  // test, "check a.docx --json-out a.docx" would replace the document with the payload.
  if (auto clash = _clash({{"the input", path}, {"the profile", profile.value_or("")}},
                          {{"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("check", *clash, ctx);
  if (auto unwritable = _unwritable({{"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("check", *unwritable, ctx);
  // From here on a refusal may also be written to json_out, because the tests above have accepted
  // that path.
  if (auto why = _unreadable_input(path)) return _refuse("check", *why, json_out, ctx);
  if (auto why = _not_a_file(profile)) return _refuse("check", "--profile: " + *why, json_out, ctx);
  failure::clear_trace();
  try {
    const std::string report = ctx.runner.run_check(path, profile);
    Json p = payload(true, "check");
    p["input"] = path;
    p["profile"] = profile ? Json(*profile) : Json(nullptr);
    p["metrics"] = _metrics(report);
    p["report"] = report;
    return _emit(p, json_out, ctx);
  } catch (const std::exception& e) {
    Json p = payload(false, "check");
    add_failure(p, "cmd_check", e);
    return _emit(p, json_out, ctx, 1);
  }
}

}  // namespace cli
