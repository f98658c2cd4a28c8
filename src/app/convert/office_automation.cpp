// office_automation.cpp: conversion through an installed Word or WPS Office by automation,
// the route asked when no LibreOffice is found. It exists on Windows only; everywhere else
// it yields no document and does nothing.
#include "app/convert/convert.h"

namespace convert {

std::optional<std::pair<std::string, std::string>> convert_doc_via_ms_app(const std::string& path,
                                                                          const std::filesystem::path& workdir) {
#ifdef _WIN32
  // The Windows route (COM automation in-process, then the script host) belongs here; this
  // tree has no Windows toolchain to build and test it with, so it yields nothing as well.
#endif
  (void)path;
  (void)workdir;
  return std::nullopt;
}

}  // namespace convert
