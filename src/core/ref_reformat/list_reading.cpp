// list_reading.cpp: what the rewrite reads of a thesis before it edits it, made once: by
// the command itself, or while the copy it rewrites is being written, beside the other
// readings of that copy.
#include "core/ref_reformat/ref_reformat.h"

#include <memory>

#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

const std::string LIST_READING_KEY = "ref_reformat::list";

}  // namespace

ListReading read_list(const docx::Package& pkg, docx::Element root) { return read_list(pkg, docx::paragraphs(root)); }

ListReading read_list(const docx::Package& pkg, const std::vector<docx::ParagraphRecord>& paras) {
  ListReading r;
  r.entries = walk_document(pkg, paras);
  // The rewrite reads the entries' paragraphs only: the records of the others go with
  // the reading that made them.
  for (SectionEntry& e : r.entries) {
    r.paras.push_back(paras[e.para]);
    e.para = r.paras.size() - 1;
    for (std::size_t& c : e.continuations) {
      r.paras.push_back(paras[c]);
      c = r.paras.size() - 1;
    }
  }
  std::vector<ref_entry> refs;
  for (const SectionEntry& e : r.entries) refs.push_back(e.entry);
  r.results = reformat(refs);
  return r;
}

docx::Reader list_reader() {
  return [](const docx::CopyView& copy) {
    // The copy's records as its other readers read them.
    auto made = std::make_shared<const ListReading>(read_list(copy.package(), copy.paragraphs()->paras));
    return std::optional<docx::Reading>(docx::Reading{LIST_READING_KEY, std::move(made)});
  };
}

std::shared_ptr<const ListReading> detail::kept_list(const docx::Handoff& handoff, const std::filesystem::path& path) {
  using Kept = std::shared_ptr<const ListReading>;
  const Kept* kept = handoff.find_reading<Kept>(path, LIST_READING_KEY);
  return kept ? *kept : nullptr;
}

}  // namespace ref_reformat
