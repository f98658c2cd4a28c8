// info.cpp: what the program says of itself: `vyk --help` (or -h) and `vyk --version`.
// Both answer on standard output without the desktop library, so they work on a machine
// with no display and no window toolkit.
#include "app/buildinfo/buildinfo.h"
#include "app/cli/cli.h"

namespace cli {

std::string usage_text() {
  std::string text = "vyk " + std::string(buildinfo::APP_VERSION) +
                     ": format checker and fixer for Chinese theses (.docx)\n"
                     "\n"
                     "usage:\n"
                     "  vyk                  open the desktop window (any other first word does too)\n";
  for (const char* line : USAGE_LINES) text += "  vyk " + std::string(line) + "\n";
  text +=
      "  vyk --help | -h      this text\n"
      "  vyk --version        the version\n"
      "\n"
      "Each command prints one JSON object (ok first, cmd second); the exit status is\n"
      "0 done, 1 the run failed (error, traceback), 2 a usage error or a refused input.\n";
  return text;
}

bool wants_info(const std::vector<std::string>& argv) {
  return !argv.empty() && (argv[0] == "--help" || argv[0] == "-h" || argv[0] == "--version");
}

int print_info(const std::vector<std::string>& argv, std::ostream& out) {
  if (argv.at(0) == "--version") out << "vyk " << buildinfo::APP_VERSION << "\n";
  else out << usage_text();
  out << std::flush;
  return 0;
}

}  // namespace cli
