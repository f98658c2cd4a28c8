// check.cpp: `check <docx> [--profile p.json] [--json-out f]`: the check report and the
// few numbers of its summary that must agree between builds (no file names in them).
#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "core/common/numbers.h"
#include "core/common/regex.h"

namespace cli {

static Json number_or_null(const rx::Match& m, std::size_t group) {
  auto v = num::digits_value(m.group(group));
  return v ? Json(*v) : Json(nullptr);
}

Json _metrics(const std::string& markdown) {
  static const rx::Regex COUNTS(R"(正文段落：\*\*(\d+)\*\*.*?表格：\*\*(\d+)\*\*.*?检出问题：\*\*(\d+)\*\*)", rx::DOTALL);
  static const rx::Regex SEVERITY(R"(高危\s*\*\*(\d+)\*\*.*?中危\s*\*\*(\d+)\*\*.*?低危\s*\*\*(\d+)\*\*)", rx::DOTALL);
  Json m = Json::object();
  for (const char* k : {"paragraphs", "tables", "issues", "high", "mid", "low"}) m[k] = nullptr;
  if (auto c = COUNTS.search(markdown)) {
    m["paragraphs"] = number_or_null(*c, 1);
    m["tables"] = number_or_null(*c, 2);
    m["issues"] = number_or_null(*c, 3);
  }
  if (auto s = SEVERITY.search(markdown)) {
    m["high"] = number_or_null(*s, 1);
    m["mid"] = number_or_null(*s, 2);
    m["low"] = number_or_null(*s, 3);
  }
  return m;
}

int cmd_check(const std::vector<std::string>& argv, const Context& ctx) {
  if (argv.empty()) {
    ctx.err << "usage: check <docx> [--profile p.json] [--json-out f]\n";
    return 2;
  }
  const std::string& path = argv[0];
  const auto profile = _opt(argv, "--profile");
  const auto json_out = _opt(argv, "--json-out");
  if (_misplaced_operand(argv, {"--profile", "--json-out"})) return _refuse_unwritten("check", "not found: " + path, ctx);
  if (auto clash = _clash({{"the input", path}, {"the profile", profile.value_or("")}},
                          {{"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("check", *clash, ctx);
  if (auto unwritable = _unwritable({{"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("check", *unwritable, ctx);
  if (!_is_regular_file(path)) return _refuse("check", "not found: " + path, json_out, ctx);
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
    if (auto refused = _refusal(e)) return _refuse("check", *refused, json_out, ctx);
    Json p = payload(false, "check");
    add_failure(p, "cmd_check", e);
    return _emit(p, json_out, ctx, 1);
  }
}

}  // namespace cli
