// The order in which WordprocessingML requires the children of property elements.
// Word refuses or silently drops children out of sequence, so every inserted property
// goes to its place here. Names of other namespaces, and unknown names, rank last.
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/doc/xml/names.h"
#include "core/doc/xml/text_map.h"
#include "core/doc/xml/xml_detail.h"

namespace docx {

namespace {

using Seq = TextMap<int>;

// Turns an ordered list of groups into a map from braced name to rank. Names in one group share a
// rank because they may stand in either order or are alternatives: {"top"}, {"left", "start"},
// {"bottom"} gives top 0, left and start 1, bottom 2.
Seq make_seq(std::initializer_list<std::initializer_list<const char*>> groups) {
  Seq s;
  int rank = 0;
  for (const auto& g : groups) {
    // WR is put before each local name, so a table can list only names of the main namespace.
    // emplace keeps the first entry, so a name repeated in a later group would keep its earlier
    // rank.
    for (const char* local : g) s.emplace(WR + local, rank);
    // The rank rises once per group, not per name; moving or inserting a group shifts the ranks of
    // those after it, which is harmless as only their order within one parent counts.
    ++rank;
  }
  return s;
}

// Maps a parent to the ranks of its children, since one child can rank differently under two
// parents: spacing is 21 in pPr and 23 in rPr. Built once, on the first call, and constant
// afterwards. Parents such as w:p, w:r and w:tc list only the properties that must come first,
// leaving their content unranked.
const TextMap<Seq>& tables() {
  static const TextMap<Seq> T = {
      {W_PPR, make_seq({{"pStyle"}, {"keepNext"}, {"keepLines"}, {"pageBreakBefore"}, {"framePr"},
                        {"widowControl"}, {"numPr"}, {"suppressLineNumbers"}, {"pBdr"}, {"shd"}, {"tabs"},
                        {"suppressAutoHyphens"}, {"kinsoku"}, {"wordWrap"}, {"overflowPunct"},
                        {"topLinePunct"}, {"autoSpaceDE"}, {"autoSpaceDN"}, {"bidi"}, {"adjustRightInd"},
                        {"snapToGrid"}, {"spacing"}, {"ind"}, {"contextualSpacing"}, {"mirrorIndents"},
                        {"suppressOverlap"}, {"jc"}, {"textDirection"}, {"textAlignment"},
                        {"textboxTightWrap"}, {"outlineLvl"}, {"divId"}, {"cnfStyle"}, {"rPr"}, {"sectPr"},
                        {"pPrChange"}})},
      {W_RPR, make_seq({{"ins"}, {"del"}, {"moveFrom"}, {"moveTo"}, {"rStyle"}, {"rFonts"}, {"b"}, {"bCs"},
                        {"i"}, {"iCs"}, {"caps"}, {"smallCaps"}, {"strike"}, {"dstrike"}, {"outline"},
                        {"shadow"}, {"emboss"}, {"imprint"}, {"noProof"}, {"snapToGrid"}, {"vanish"},
                        {"webHidden"}, {"color"}, {"spacing"}, {"w"}, {"kern"}, {"position"}, {"sz"},
                        {"szCs"}, {"highlight"}, {"u"}, {"effect"}, {"bdr"}, {"shd"}, {"fitText"},
                        {"vertAlign"}, {"rtl"}, {"cs"}, {"em"}, {"lang"}, {"eastAsianLayout"},
                        {"specVanish"}, {"oMath"}, {"rPrChange"}})},
      {W_SECTPR, make_seq({{"headerReference", "footerReference"}, {"footnotePr"}, {"endnotePr"}, {"type"},
                           {"pgSz"}, {"pgMar"}, {"paperSrc"}, {"pgBorders"}, {"lnNumType"}, {"pgNumType"},
                           {"cols"}, {"formProt"}, {"vAlign"}, {"noEndnote"}, {"titlePg"}, {"textDirection"},
                           {"bidi"}, {"rtlGutter"}, {"docGrid"}, {"printerSettings"}, {"sectPrChange"}})},
      {W_TBLPR, make_seq({{"tblStyle"}, {"tblpPr"}, {"tblOverlap"}, {"bidiVisual"}, {"tblStyleRowBandSize"},
                          {"tblStyleColBandSize"}, {"tblW"}, {"jc"}, {"tblCellSpacing"}, {"tblInd"},
                          {"tblBorders"}, {"shd"}, {"tblLayout"}, {"tblCellMar"}, {"tblLook"},
                          {"tblCaption"}, {"tblDescription"}, {"tblPrChange"}})},
      {W_TCPR, make_seq({{"cnfStyle"}, {"tcW"}, {"gridSpan"}, {"hMerge"}, {"vMerge"}, {"tcBorders"}, {"shd"},
                         {"noWrap"}, {"tcMar"}, {"textDirection"}, {"tcFitText"}, {"vAlign"}, {"hideMark"},
                         {"headers"}, {"cellIns"}, {"cellDel"}, {"cellMerge"}, {"tcPrChange"}})},
      {W_TBLBORDERS, make_seq({{"top"}, {"left", "start"}, {"bottom"}, {"right", "end"}, {"insideH"},
                               {"insideV"}})},
      {W_TCBORDERS, make_seq({{"top"}, {"left", "start"}, {"bottom"}, {"right", "end"}, {"insideH"},
                              {"insideV"}, {"tl2br"}, {"tr2bl"}})},
      {W_P, make_seq({{"pPr"}})},
      {W_R, make_seq({{"rPr"}})},
      {W_TBL, make_seq({{"tblPr"}, {"tblGrid"}})},
      {W_TR, make_seq({{"tblPrEx"}, {"trPr"}})},
      {W_TC, make_seq({{"tcPr"}})},
      {WR + "pBdr", make_seq({{"top"}, {"left"}, {"bottom"}, {"right"}, {"between"}, {"bar"}})},
      {W_STYLE, make_seq({{"name"}, {"aliases"}, {"basedOn"}, {"next"}, {"link"}, {"autoRedefine"},
                          {"hidden"}, {"uiPriority"}, {"semiHidden"}, {"unhideWhenUsed"}, {"qFormat"},
                          {"locked"}, {"personal"}, {"personalCompose"}, {"personalReply"}, {"rsid"},
                          {"pPr"}, {"rPr"}, {"tblPr"}, {"trPr"}, {"tcPr"}, {"tblStylePr"}})},
  };
  return T;
}

}  // namespace

// The place of `child` among the children of `parent`, both as braced names; ranks compare only
// under the same parent. In pPr, ind is 22 and jc 26, so an indent goes before the alignment.
int schema_rank(std::string_view parent, std::string_view child) {
  const auto& t = tables();
  auto it = t.find(parent);
  // -1 stands both for a parent without a table, such as w:body, and for a child its parent's
  // table does not list, such as w:r in w:p. It means "no known place": compared as a plain number
  // it would sort before rank 0, although such names rank last.
  if (it == t.end()) return -1;
  auto jt = it->second.find(child);
  return jt == it->second.end() ? -1 : jt->second;
}

}  // namespace docx
