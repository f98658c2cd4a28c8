// real_runs.h: the fixes the thesis-wide tests make: every real thesis of
// ../shared/corpus-real and every synthetic one, fixed by the generic rules and, where its
// school's template is there, by that template's profile.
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

/// Each synthetic thesis (thesis-*) generically, then with the profile of the synthetic
/// template whose truth names its school (the thesis's truth names it `profile_name`, the
/// template's `school`).
inline std::vector<RealMode> synthetic_modes() {
  std::vector<RealMode> out;
  const std::vector<testsupport::CorpusDoc> docs = testsupport::corpus_documents(testsupport::CorpusKind::Synthetic);
  const auto truth_of = [](const testsupport::CorpusDoc& d, const char* key) {
    return d.truth.empty() ? std::string() : js::read_file(d.truth).value(key, std::string());
  };
  for (const testsupport::CorpusDoc& d : docs) {
    if (!d.name().starts_with("thesis-")) continue;
    out.push_back({d, "generic", Json()});
    const std::string school = truth_of(d, "profile_name");
    for (const testsupport::CorpusDoc& t : docs)
      if (t.name().starts_with("template-") && !school.empty() && truth_of(t, "school") == school)
        out.push_back({d, "profile", format_profile::extract(t.path)});
  }
  return out;
}

}  // namespace headings_fix
