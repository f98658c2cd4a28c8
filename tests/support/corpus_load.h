// corpus_load.h: loading a corpus package where one that does not open (a named package
// or XML error) is simply passed over.
#pragma once

#include <filesystem>
#include <optional>

#include "core/doc/package/package.h"
#include "core/doc/xml/xml.h"

namespace testsupport {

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
