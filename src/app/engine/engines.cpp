// engines.cpp: the table of engines built into the program.
#include "app/engine/engine.h"

#include "core/doc/records/handoff.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "core/ref_reformat/ref_reformat.h"

#ifdef VYK_HAVE_FIXER
#include "core/headings_fix/headings_fix.h"
#endif

namespace engine {

// Supplies the table that Runner::find searches by module name, and checks that a table is
// complete. A row holds a name, a plain main and, where the engine has one, a main that takes a
// docx::Handoff; for a row without the latter, Runner::run_module_main falls back to the plain
// main.
std::vector<EngineEntry> builtin_engines() {
  using Args = std::vector<std::string>;
  using Main = int (*)(const Args&, std::ostream&, std::ostream&);
  using WithHandoff = int (*)(const Args&, std::ostream&, std::ostream&, docx::Handoff&);
  // The casts pick one overload of each main, since a bare overloaded name would not settle which
  // is meant.
  return {
      {"format_checker", static_cast<Main>(format_checker::main), static_cast<WithHandoff>(format_checker::main)},
#ifdef VYK_HAVE_FIXER
      {"headings_fix", static_cast<Main>(headings_fix::main), static_cast<WithHandoff>(headings_fix::main)},
#endif
      {"ref_reformat", static_cast<Main>(ref_reformat::main), static_cast<WithHandoff>(ref_reformat::main)},
      {"format_profile", format_profile::main},
  };
}

void verify_engines(const std::vector<EngineEntry>& engines) {
  for (const char* module : ENGINE_MODULES) {
    bool found = false;
    // A row whose main is null does not count as found.
    for (const auto& e : engines) found = found || (e.module == module && e.main);
    if (!found) throw std::runtime_error("engine " + std::string(module) + " is not part of this build");
  }
}

const std::vector<std::pair<std::string, std::string>> MODES = {
    {"check", "格式体检（不修改，出报告）"},
    {"fix", "一键套标题样式（生成新文档）"},
    {"ref", "参考文献重排（生成新文档）"},
    {"profile", "从模板生成格式画像(.json)"},
};

}  // namespace engine
