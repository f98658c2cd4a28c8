// cli.cpp: the reformatter's command line: `ref-reformat 论文.docx [-o 输出.docx]`
// prints the reference report and, with -o, writes the commented copy.
#include "core/ref_reformat/ref_reformat.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "core/common/cli_args.h"
#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/records/records.h"
#include "core/ref_reformat/detail.h"

namespace ref_reformat {

namespace {

const std::string USAGE = "用法: ref-reformat 输入.docx [-o 输出.docx]";
const std::string NO_SECTION = "未检测到参考文献区。";
const std::string WRITTEN = "\n已写出重排后文档 -> ";

// Keeps the copy just written at `path` with its tree, and what was read of it while it
// was written; a copy that cannot be opened again is left to be read from its file.
void keep_written(docx::Handoff& handoff, const std::filesystem::path& path, docx::XmlDoc tree,
                  std::vector<docx::Reading> readings) {
  try {
    handoff.put(path, docx::LoadedDocx{docx::Package::open(path), std::move(tree)});
    for (docx::Reading& reading : readings) handoff.put_reading(path, std::move(reading));
  } catch (const docx::PackageError&) {
    handoff.clear();
  }
}

// The copy of a package this run wrote from the tree it keeps, when nothing in that tree
// changed: writing the tree over the package again gives the package's own bytes.
void copy_written(const std::filesystem::path& src, const std::filesystem::path& dst) {
  try {
    fileio::copy_file_atomic(src, dst);
  } catch (const fileio::FileError& e) {
    throw docx::PackageWriteError(e.what());
  }
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  docx::Handoff handoff;
  return main(args, out, err, handoff);
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, docx::Handoff& handoff) {
  const bool help = args.size() >= 2 && cli_args::is_help_word(args[1]);
  if (args.size() < 2 || help) {
    out << USAGE << "\n";
    return help ? 0 : 1;
  }
  const std::filesystem::path input = args[1];
  std::optional<std::filesystem::path> output;
  const auto o = std::find(args.begin() + 2, args.end(), "-o");
  if (o != args.end()) {
    if (o + 1 == args.end()) {
      err << "ref-reformat: -o 之后缺少输出路径\n";
      return 2;
    }
    if (!(o + 1)->empty()) output = *(o + 1);
  }
  // The input is read while the output is written, so they must be two files.
  if (output && fileio::same_target(input, *output)) {
    err << "ref-reformat: 输出路径不能与输入相同：" << output->string() << "\n";
    return 2;
  }

  try {
    // A document the handoff keeps is only read until a copy is written: left there
    // untouched, it keeps what other steps read from it.
    std::optional<docx::LoadedDocx> opened;
    const docx::LoadedDocx* kept = handoff.find(input);
    const docx::LoadedDocx& read = kept ? *kept : opened.emplace(docx::load(input));
    // The records and the section are read once, or were read while the kept copy was
    // written: the write-back edits the paragraphs that this reading found.
    std::shared_ptr<const ListReading> list = kept ? detail::kept_list(handoff, input) : nullptr;
    if (!list) list = std::make_shared<const ListReading>(read_list(read.pkg, read.root()));
    if (list->entries.empty()) {
      out << NO_SECTION << "\n";
      if (opened) handoff.put(input, std::move(*opened), false);
      return 0;
    }
    // The report says what the copy holds of each entry, whether or not one is written.
    out << _render(list->results, plan_entries(list->paras, list->entries, list->results)) << "\n";
    if (!output) {
      if (opened) handoff.put(input, std::move(*opened), false);
      return 0;
    }
    // A copy in which no entry is rewritten holds the kept tree and the input's other
    // parts as they are: what was read of the kept document holds for the copy, and a
    // package written from that tree is copied as it stands instead of written again.
    std::vector<docx::Reading> readings = kept ? handoff.readings(input) : std::vector<docx::Reading>();
    const bool written_from_tree = handoff.written_from_tree(input);
    // The tree moves out of the handoff with its nodes, so the records still point into it.
    docx::LoadedDocx doc = opened ? std::move(*opened) : std::move(handoff.take(kept).value());
    docx::Replacements repl;
    if (_rewrite_entries(doc, list->paras, list->entries, input, list->results, repl) == 0 && kept) {
      if (written_from_tree) copy_written(input, *output);
      else docx::write_docx_files(input, *output, repl);
    } else {
      // The steps after this one may have asked to read the copy: it is read while written.
      readings = docx::write_docx_reading(input, *output, repl, doc.root(), handoff.copy_readers());
    }
    keep_written(handoff, *output, std::move(doc.doc), std::move(readings));
    out << WRITTEN << output->string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "ref-reformat: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace ref_reformat
