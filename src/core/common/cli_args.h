// cli_args.h: what every program of the project reads alike on its command line.
#pragma once

#include <string_view>

namespace cli_args {

/// Whether a program's first argument asks for its usage: "--help" or "-h". The usage
/// then goes to standard output, and the program ends with status 0.
inline bool is_help_word(std::string_view word) { return word == "--help" || word == "-h"; }

}  // namespace cli_args
