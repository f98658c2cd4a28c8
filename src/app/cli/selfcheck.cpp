// selfcheck.cpp: `selfcheck [--json-out f]`: the run-time environment, the template
// locator's status, the document layer's own view of its templates and the resources the
// program does not find, for support.
// Every probe fails soft into a trace text; the exit code is 0 unless the payload file
// cannot be written.
#include <filesystem>

#include "app/assetpath/assetpath.h"
#include "app/boot/docx_boot.h"
#include "app/cli/cli.h"
#include "app/docmodel/document.h"
#include "app/docmodel/templates.h"
#include "app/engine/engine.h"
#include "app/failure/failure.h"
#include "app/process/process.h"

namespace cli {

static std::string runtime_version() {
#if defined(__clang__)
  std::string v = "clang " __clang_version__;
#elif defined(__GNUC__)
  std::string v = "GCC " __VERSION__;
#else
  std::string v = "C++";
#endif
  return v + ", C++ " + std::to_string(__cplusplus);
}

// Runs one probe; its failure becomes a trace of at most `entries` call entries.
template <typename F>
static Json probe(const char* name, std::size_t entries, F&& f) {
  failure::clear_trace();
  try {
    return f();
  } catch (const std::exception& e) {
    return failure::trace_text(name, failure::take_trace(), e, entries);
  }
}

int cmd_selfcheck(const std::vector<std::string>& argv, const Context& ctx) {
  const auto json_out = _opt(argv, "--json-out");
  if (auto unwritable = _unwritable({{"--json-out", json_out.value_or("")}}))
    return _refuse_unwritten("selfcheck", *unwritable, ctx);
  Json p = payload(true, "selfcheck");
  p["cxx_runtime"] = runtime_version();
  p["platform"] = "linux";
  p["executable"] = proc::executable_path().string();
  p["argv0"] = proc::args().empty() ? std::string() : proc::args()[0];
  p["cwd"] = proc::current_dir().string();
  p["frozen"] = true;  // the program is always a built, self-contained executable
  p["docx_boot"] = probe("docx_boot.report", 4, [] { return docx_boot::locator().report(); });
  try {
    p["docx_version"] = std::string(docmodel::VERSION);
    const std::filesystem::path dir = docmodel::library_dir();
    p["docx_dir"] = proc::absolute_normal(dir).string();
    std::error_code ec;
    p["docx_templates_ok"] = std::filesystem::is_regular_file(dir / "templates" / "default-header.xml", ec) && !ec;
    p["header_create"] = probe("header_create", 8, [] {
      docmodel::Document doc = docmodel::Document::blank();
      doc.first_section_header_paragraphs();
      return Json("ok");
    });
  } catch (const std::exception& e) {
    p["docx_error"] = failure::trace_text("cmd_selfcheck", failure::take_trace(), e, 4);
  }
  p["engine_import"] = probe("engine_import", 4, [&ctx] {
    ctx.runner.verify();
    return Json("ok");
  });
  p["missing_assets"] = assetpath::missing_assets();
  return _emit(p, json_out, ctx);
}

}  // namespace cli
