/*
 * Creates a uniquely named work directory from a template path.
 */
#include "core/common/tempdir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/common/fileio.h"

namespace fileio {

std::filesystem::path make_temp_dir(std::string_view prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  // Used when the system's temporary directory cannot be determined.
  if (ec) base = "/tmp";
  std::string tmpl = (base / (std::string(prefix) + "XXXXXX")).string();
  // Overwrites the X characters inside tmpl, so tmpl then holds the real path.
  if (mkdtemp(tmpl.data()) == nullptr)  // mkdtemp creates it with mode 0700
    throw FileError("cannot create a temporary directory in " + base.string() + ": " + std::strerror(errno));
  return tmpl;
}

}  // namespace fileio
