// The XML part harness: what the parser accepts, the writer must write so that it parses
// again to the same tree, and writing that tree again must give the same text. Handed
// over in small pieces, as an inflater gives a part, it must read to the same tree in work
// linear in its size: a token that a piece cut short must not be read again piece after
// piece.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/doc/xml/xml.h"
#include "harness.h"

namespace fuzz {

namespace {

constexpr std::size_t PIECE_BYTES = 1024;
// The parser reads each byte at most about three times, whatever the pieces and tokens.
constexpr std::uint64_t MAX_SCANS_PER_BYTE = 3;

// The first difference between two trees, by names, attributes, text and tails.
std::optional<std::string> tree_difference(docx::Element a, docx::Element b, bool is_root) {
  if (a.name() != b.name()) return "element " + a.name() + " became " + b.name();
  const auto same = [](docx::AttrRef x, docx::AttrRef y) { return x.name == y.name && x.value == y.value; };
  if (!std::equal(a.attrs().begin(), a.attrs().end(), b.attrs().begin(), b.attrs().end(), same))
    return "attributes of " + a.name() + " changed";
  if (a.text() != b.text()) return "text of " + a.name() + " changed";
  if (!is_root && a.tail() != b.tail()) return "tail of " + a.name() + " changed";
  if (a.child_count() != b.child_count()) return "children of " + a.name() + " changed";
  for (std::size_t i = 0; i < a.child_count(); ++i)
    if (auto d = tree_difference(a.child_at(i), b.child_at(i), false)) return d;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> xml_part_fault(std::string_view bytes) {
  std::optional<docx::XmlDoc> first;
  try {
    first.emplace(docx::XmlDoc::parse(bytes));
  } catch (const docx::XmlError&) {
    return std::nullopt;  // rejected input: the accepted failure
  }
  const std::string written = docx::to_doc_xml(first->root());
  std::optional<docx::XmlDoc> again;
  try {
    again.emplace(docx::XmlDoc::parse(written));
  } catch (const docx::XmlError& e) {
    return std::string("the written part does not parse again: ") + e.what();
  }
  if (auto d = tree_difference(first->root(), again->root(), true)) return "write then parse: " + *d;
  if (docx::to_doc_xml(again->root()) != written) return std::string("writing the re-parsed tree is not stable");

  docx::XmlStreamParser pieces;
  for (std::size_t at = 0; at < bytes.size(); at += PIECE_BYTES) pieces.feed(bytes.substr(at, PIECE_BYTES));
  std::optional<docx::XmlDoc> by_pieces;
  try {
    by_pieces.emplace(pieces.finish());
  } catch (const docx::XmlError& e) {
    return std::string("the part does not parse in pieces: ") + e.what();
  }
  if (auto d = tree_difference(first->root(), by_pieces->root(), true)) return "parse in pieces: " + *d;
  if (pieces.scanned_bytes() > MAX_SCANS_PER_BYTE * bytes.size() + PIECE_BYTES)
    return "parse in pieces read " + std::to_string(pieces.scanned_bytes()) + " bytes of a part of " +
           std::to_string(bytes.size());
  return std::nullopt;
}

}  // namespace fuzz
