// The package harness: one input package through every reading engine and the
// reference rewrite, the way a student's file goes through the program.
#include <map>
#include <sstream>
#include <string>

#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "core/ref_reformat/ref_reformat.h"
#include "harness.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Runs one step; the errors that the engines document for unreadable input end it
// quietly, anything else leaves the harness.
template <class Step>
void tolerate_documented_errors(Step step) {
  try {
    step();
  } catch (const docx::PackageError&) {
  } catch (const docx::XmlError&) {
  } catch (const fileio::FileError&) {
  } catch (const ref_reformat::RefReformatError&) {
  }
}

// Whether the part reads and parses in `pkg`; false for a damaged or malformed one.
bool part_parses(const docx::Package& pkg, const std::string& name) {
  try {
    return docx::read_part(pkg, name).has_value();
  } catch (const docx::PackageError&) {
  } catch (const docx::XmlError&) {
  }
  return false;
}

void rewrite_references(const fs::path& in, const fs::path& out) {
  const docx::LoadedDocx doc = docx::load(in);
  const auto styles_part = docx::read_part(doc.pkg, "word/styles.xml");
  const docx::StylesMap styles = styles_part ? docx::styles_from_root(styles_part->root()) : docx::StylesMap{};
  const auto refs = ref_reformat::extract_refs(docx::paragraphs(doc.root()), styles);
  if (refs.empty()) return;
  const auto results = ref_reformat::reformat(refs);
  (void)ref_reformat::_render(results);
  ref_reformat::_replace_in_docx(in, out, results);
}

// The copy must load, hold every entry of the source as often as the source does, and
// keep parseable every part that parsed in the source.
std::optional<std::string> copy_fault(const fs::path& in, const fs::path& out) {
  try {
    (void)docx::load(out);
  } catch (const std::exception& e) {
    return std::string("the written copy does not load: ") + e.what();
  }
  const docx::Package src = docx::Package::open(in);
  const docx::Package copy = docx::Package::open(out);
  std::map<std::string, int> held;
  for (const auto& entry : copy.entries()) ++held[entry.name];
  for (const auto& entry : src.entries()) --held[entry.name];
  for (const auto& [name, more] : held)
    if (more < 0 || (more > 0 && src.has(name)))
      return "the copy holds entry " + name + " " + std::to_string(more) + " times more than the source";
  for (const auto& entry : src.entries()) {
    if (!is_xml_part(entry.name) || !part_parses(src, entry.name)) continue;
    if (!part_parses(copy, entry.name)) return "part " + entry.name + " parses in the source but not in the copy";
  }
  return std::nullopt;
}

}  // namespace

bool is_xml_part(std::string_view entry_name) {
  return entry_name.ends_with(".xml") || entry_name.ends_with(".rels");
}

std::optional<std::string> package_fault(std::string_view bytes, const fs::path& scratch) {
  const fs::path in = scratch / "in.docx";
  const fs::path out = scratch / "out.docx";
  std::error_code ec;
  fs::remove(out, ec);
  fileio::write_file_atomic(in, bytes);
  try {
    (void)docx::load(in);
  } catch (const docx::PackageError&) {
    return std::nullopt;
  } catch (const docx::XmlError&) {
    return std::nullopt;
  }
  tolerate_documented_errors([&] {
    const auto d = format_checker::_diagnose(in, Json());
    (void)format_checker::check_report(in.string(), Json(), d);
  });
  tolerate_documented_errors([&] { (void)format_profile::extract(in); });
  tolerate_documented_errors([&] { rewrite_references(in, out); });
  if (!fs::exists(out)) return std::nullopt;
  return copy_fault(in, out);
}

}  // namespace fuzz
