// fix.cpp: `fix <docx> --out dst [--profile p.json] [--no-refs] [--refs-out r]
// [--three-line | --no-three-line] [--json-out f]`: the fixed copy, its reference list
// rewritten into a second copy, the fingerprint and a re-check of the final document.
// Nothing the run reads is written, and no output is written twice: an output that names
// the input, the profile or another output of the run is refused before anything runs.
#include <filesystem>
#include <optional>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "core/common/fileio.h"
#include "core/doc/records/handoff.h"

namespace cli {

namespace fs = std::filesystem;

std::string default_refs_path(const std::string& out) {
  const fs::path p(out);
  const std::string name = p.filename().string();
  const std::size_t first = name.find_first_not_of('.');
  const std::size_t dot = name.rfind('.');
  std::string stem = name;
  if (first != std::string::npos && dot != std::string::npos && dot > first) stem = name.substr(0, dot);
  return out.substr(0, out.size() - name.size()) + stem + "_refs.docx";
}

int cmd_fix(const std::vector<std::string>& argv, const Context& ctx) {
  if (argv.empty()) {
    return _usage(USAGE_FIX, ctx);
  }
  const std::string& input = argv[0];
  const auto out = _opt(argv, "--out");
  const auto profile = _opt(argv, "--profile");
  const auto json_out = _opt(argv, "--json-out");
  if (_misplaced_operand(argv, {"--out", "--profile", "--refs-out", "--json-out", "--no-refs", "--three-line",
                                "--no-three-line"}))
    return _refuse_unwritten("fix", "not found: " + input, ctx);
  const bool has_out = out && !out->empty();
  const bool refs = !_flag(argv, "--no-refs");
  const auto refs_opt = _opt(argv, "--refs-out");
  const bool refs_given = refs_opt && !refs_opt->empty();
  const std::string refs_path = !refs ? "" : refs_given ? *refs_opt : has_out ? default_refs_path(*out) : "";
  const std::vector<RunPath> writes = {{"--out", out.value_or("")},
                                       {refs_given ? "--refs-out" : "the references copy", refs_path},
                                       {"--json-out", json_out.value_or("")}};
  if (auto clash = _clash({{"the input", input}, {"the profile", profile.value_or("")}}, writes))
    return _refuse_unwritten("fix", *clash, ctx);
  if (auto unwritable = _unwritable(writes)) return _refuse_unwritten("fix", *unwritable, ctx);
  if (!has_out) return _refuse("fix", "--out is required", json_out, ctx);
  // A missing input is the run's to report; one that is there but no file is refused now.
  if (auto why = _not_a_file(input)) return _refuse("fix", *why, json_out, ctx);
  if (auto why = _not_a_file(profile)) return _refuse("fix", "--profile: " + *why, json_out, ctx);

  Json p = payload(true, "fix");
  p["input"] = input;
  p["out"] = *out;
  p["profile"] = profile ? Json(*profile) : Json(nullptr);
  std::optional<bool> three_line;
  if (_flag(argv, "--three-line")) {
    three_line = true;
  } else if (_flag(argv, "--no-three-line")) {
    three_line = false;
  }

  // The fixed copy, and the references copy after it, are kept in memory with their trees
  // as they are written: each later step reads the tree instead of parsing the file again.
  docx::Handoff handoff;
  // The steps after the fix read its copy while it is written: the reference rewrite, and
  // the fingerprint, for the copy that stays the final one when none is rewritten.
  if (refs) handoff.read_copies_with({ctx.runner.reference_list_reader(), facts_reader(*out)});
  else handoff.read_copies_with({facts_reader(*out)});
  failure::clear_trace();
  try {
    p["fix_log"] = ctx.runner.run_fix_headings(input, *out, profile, std::nullopt, true, three_line, &handoff);
  } catch (const std::exception& e) {
    add_failure(p, "cmd_fix", e);
    return _emit(p, json_out, ctx, 1);
  }

  int code = 0;
  std::string final_doc = *out;
  if (refs) {
    // The re-check reads the references copy when the rewrite writes one: it is diagnosed
    // while it is written.
    handoff.read_copies_with({ctx.runner.check_reader(profile), facts_reader(refs_path)});
    const std::optional<docx::FileStamp> before = docx::file_stamp(refs_path);
    try {
      p["refs_log"] = ctx.runner.run_reformat_refs(*out, refs_path, &handoff);
      const std::optional<docx::FileStamp> after = docx::file_stamp(refs_path);
      // A copy left by an earlier run is not this run's result.
      if (after && !(before && *after == *before)) {
        p["refs_out"] = refs_path;
        final_doc = refs_path;
      }
    } catch (const std::exception& e) {
      p["refs_error"] = failure::describe(e);
      // The rewrite itself may fail and leave the fixed copy as the result; a copy that
      // could not be written is an output the run owes, and a failed run says why.
      if (_is_write_failure(e)) {
        p["ok"] = false;
        p["error"] = p["refs_error"];
        code = 1;
      }
    }
  }
  // The re-check only reads the tree; the fingerprint, which keeps it, comes after it.
  std::optional<std::string> recheck;
  Json recheck_error;
  try {
    recheck = ctx.runner.run_check(final_doc, profile, std::nullopt, &handoff);
  } catch (const std::exception& e) {
    recheck_error = failure::describe(e);
  }
  p["final"] = final_doc;
  p["doc"] = _doc_facts(final_doc, &handoff);
  if (recheck) {
    p["recheck"] = _metrics(*recheck);
  } else {
    p["recheck_error"] = recheck_error;
  }
  return _emit(p, json_out, ctx, code);
}

}  // namespace cli
