// real_runs.h: the fixes the real-thesis tests make: every real thesis of ../shared/corpus-real,
// fixed by the generic rules and, where its school's template is there, by that template's
// profile.
#pragma once

#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"

namespace headings_fix {

/// One way of fixing one real thesis.
struct RealMode {
  testsupport::CorpusDoc doc;
  std::string mode;  // "generic" or "profile"
  Json profile;      // null for "generic"
  /// "R-ustc-wgan.docx generic", for messages.
  std::string name() const { return doc.name() + " " + mode; }
  /// A file name for what this run writes: the thesis's stem, the mode and `ending`.
  std::string file_name(const std::string& ending) const { return doc.path.stem().string() + "." + mode + ending; }
};

/// Each real thesis generically, then with its paired profile, in corpus order.
inline std::vector<RealMode> real_modes() {
  std::vector<RealMode> out;
  for (const testsupport::CorpusDoc& d : testsupport::corpus_documents(testsupport::CorpusKind::RealThesis)) {
    out.push_back({d, "generic", Json()});
    if (d.paired_template) out.push_back({d, "profile", format_profile::extract(*d.paired_template)});
  }
  return out;
}

}  // namespace headings_fix
