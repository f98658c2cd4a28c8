// corpus_load.h: the corpus packages a test walks, and loading one of them where a
// package that does not open (a named package or XML error) is simply passed over.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "core/docxutils/package.h"
#include "core/docxutils/xml.h"
#include "docx_fixture.h"

namespace testsupport {

/// Every .docx, then every .dotx, then every .docm below the corpus; empty when it is absent.
inline std::vector<std::filesystem::path> corpus_packages() {
  std::vector<std::filesystem::path> files;
  for (const char* ext : {".docx", ".dotx", ".docm"})
    for (auto& f : corpus_files(ext)) files.push_back(f);
  return files;
}

/// The loaded package, or nullopt when loading fails with PackageError or XmlError.
inline std::optional<docx::LoadedDocx> try_load(const std::filesystem::path& path) {
  try {
    return docx::load(path);
  } catch (const docx::PackageError&) {
    return std::nullopt;
  } catch (const docx::XmlError&) {
    return std::nullopt;
  }
}

}  // namespace testsupport
