// fake_files.h: small files for the input-normalisation tests: OLE2 and ZIP heads, a fake
// LibreOffice script, and whole-file reading.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace convert_test {

/// The eight signature bytes of an OLE2 compound file, then some payload.
inline const std::string OLE2_BYTES = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "legacy body";

inline void write_bytes(const std::filesystem::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Writes an executable shell script `name` into `bin`. Before `body` runs, $outdir holds
/// the value after "--outdir" and $input the last argument.
inline std::filesystem::path write_fake_soffice(const std::filesystem::path& bin, const std::string& body,
                                                const std::string& name = "soffice") {
  std::filesystem::create_directories(bin);
  const std::filesystem::path script = bin / name;
  write_bytes(script,
              "#!/bin/sh\n"
              "outdir=; prev=; input=\n"
              "for a in \"$@\"; do [ \"$prev\" = --outdir ] && outdir=$a; prev=$a; input=$a; done\n" +
                  body + "\n");
  chmod(script.c_str(), 0755);
  return script;
}

}  // namespace convert_test
