// styles_fixture.h: a styles table built in a test whose parsed part lives as long as the
// test program, since the table's records point into that tree.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/doc/xml/xml.h"

namespace testsupport {

/// The styles table of `doc`, which is kept alive with the records that point into it.
inline docx::StylesMap kept_styles(docx::XmlDoc doc) {
  static std::deque<docx::XmlDoc> kept;
  kept.push_back(std::move(doc));
  return docx::styles_from_root(kept.back().root());
}

/// The styles table of a package's styles part (empty when it has none).
inline docx::StylesMap kept_styles(const docx::Package& pkg) {
  std::optional<docx::XmlDoc> part = docx::read_part(pkg, "word/styles.xml");
  return part ? kept_styles(std::move(*part)) : docx::StylesMap{};
}

}  // namespace testsupport
