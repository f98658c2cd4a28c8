// The order in which WordprocessingML requires the children of property elements.
// Word refuses or silently drops children out of sequence, so every inserted property
// goes to its place here. Names of other namespaces, and unknown names, rank last.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/docxutils/names.h"
#include "core/docxutils/xml_detail.h"

namespace docx {

namespace {

using Seq = std::unordered_map<std::string_view, int>;

// The tables' names, where the views the lookups hash stay put.
struct Tables {
  // A deque never moves its elements when it grows at the end, so a view made by keep() stays
  // valid. In a vector, regrowth would move short strings, whose characters lie inside the string
  // object, and leave the map keys dangling. For the same reason a Tables may be moved but not
  // copied: a copy's keys would still point into the original's names.
  std::deque<std::string> names;
  // Parent name to child name to rank. Both levels of keys are views into `names`.
  std::unordered_map<std::string_view, Seq> seq;

  std::string_view keep(std::string name) { return names.emplace_back(std::move(name)); }
  // Each inner list is one group, and its members share a rank because neither has to precede the
  // other. For W_TBLBORDERS, top gets 0, left and start both get 1, and bottom gets 2. Child names
  // are given without a namespace and prefixed with WR here, while `parent` must already be a full
  // name.
  void add(std::string parent, std::initializer_list<std::initializer_list<const char*>> groups) {
    Seq s;
    int rank = 0;
    for (const auto& g : groups) {
      for (const char* local : g) s.emplace(keep(WR + local), rank);
      ++rank;
    }
    // emplace keeps the first entry, so a second add() for the same parent would have no effect;
    // extend the existing call instead.
    seq.emplace(keep(std::move(parent)), std::move(s));
  }
};

// Built on the first call and only read afterwards; the language makes initialisation of the
// static local thread-safe.
const Tables& tables() {
  static const Tables T = [] {
    Tables t;
    // Position in the list is the rank, so a new name must go at its exact place and shifts all
    // later ones. Ranks mean something only within one parent: spacing is 21 here but 23 under
    // W_RPR.
    t.add(W_PPR, {{"pStyle"}, {"keepNext"}, {"keepLines"}, {"pageBreakBefore"}, {"framePr"},
                  {"widowControl"}, {"numPr"}, {"suppressLineNumbers"}, {"pBdr"}, {"shd"}, {"tabs"},
                  {"suppressAutoHyphens"}, {"kinsoku"}, {"wordWrap"}, {"overflowPunct"},
                  {"topLinePunct"}, {"autoSpaceDE"}, {"autoSpaceDN"}, {"bidi"}, {"adjustRightInd"},
                  {"snapToGrid"}, {"spacing"}, {"ind"}, {"contextualSpacing"}, {"mirrorIndents"},
                  {"suppressOverlap"}, {"jc"}, {"textDirection"}, {"textAlignment"},
                  {"textboxTightWrap"}, {"outlineLvl"}, {"divId"}, {"cnfStyle"}, {"rPr"}, {"sectPr"},
                  {"pPrChange"}});
    t.add(W_RPR, {{"ins"}, {"del"}, {"moveFrom"}, {"moveTo"}, {"rStyle"}, {"rFonts"}, {"b"}, {"bCs"},
                  {"i"}, {"iCs"}, {"caps"}, {"smallCaps"}, {"strike"}, {"dstrike"}, {"outline"},
                  {"shadow"}, {"emboss"}, {"imprint"}, {"noProof"}, {"snapToGrid"}, {"vanish"},
                  {"webHidden"}, {"color"}, {"spacing"}, {"w"}, {"kern"}, {"position"}, {"sz"},
                  {"szCs"}, {"highlight"}, {"u"}, {"effect"}, {"bdr"}, {"shd"}, {"fitText"},
                  {"vertAlign"}, {"rtl"}, {"cs"}, {"em"}, {"lang"}, {"eastAsianLayout"},
                  {"specVanish"}, {"oMath"}, {"rPrChange"}});
    t.add(W_SECTPR, {{"headerReference", "footerReference"}, {"footnotePr"}, {"endnotePr"}, {"type"},
                     {"pgSz"}, {"pgMar"}, {"paperSrc"}, {"pgBorders"}, {"lnNumType"}, {"pgNumType"},
                     {"cols"}, {"formProt"}, {"vAlign"}, {"noEndnote"}, {"titlePg"}, {"textDirection"},
                     {"bidi"}, {"rtlGutter"}, {"docGrid"}, {"printerSettings"}, {"sectPrChange"}});
    t.add(W_TBLPR, {{"tblStyle"}, {"tblpPr"}, {"tblOverlap"}, {"bidiVisual"}, {"tblStyleRowBandSize"},
                    {"tblStyleColBandSize"}, {"tblW"}, {"jc"}, {"tblCellSpacing"}, {"tblInd"},
                    {"tblBorders"}, {"shd"}, {"tblLayout"}, {"tblCellMar"}, {"tblLook"},
                    {"tblCaption"}, {"tblDescription"}, {"tblPrChange"}});
    t.add(W_TCPR, {{"cnfStyle"}, {"tcW"}, {"gridSpan"}, {"hMerge"}, {"vMerge"}, {"tcBorders"}, {"shd"},
                   {"noWrap"}, {"tcMar"}, {"textDirection"}, {"tcFitText"}, {"vAlign"}, {"hideMark"},
                   {"headers"}, {"cellIns"}, {"cellDel"}, {"cellMerge"}, {"tcPrChange"}});
    t.add(W_TBLBORDERS, {{"top"}, {"left", "start"}, {"bottom"}, {"right", "end"}, {"insideH"},
                         {"insideV"}});
    t.add(W_TCBORDERS, {{"top"}, {"left", "start"}, {"bottom"}, {"right", "end"}, {"insideH"},
                        {"insideV"}, {"tl2br"}, {"tr2bl"}});
    // Only the leading property child is ranked here; other content of a paragraph gets -1.
    t.add(W_P, {{"pPr"}});
    t.add(W_R, {{"rPr"}});
    t.add(W_TBL, {{"tblPr"}, {"tblGrid"}});
    t.add(W_TR, {{"tblPrEx"}, {"trPr"}});
    t.add(W_TC, {{"tcPr"}});
    t.add(WR + "pBdr", {{"top"}, {"left"}, {"bottom"}, {"right"}, {"between"}, {"bar"}});
    t.add(W_STYLE, {{"name"}, {"aliases"}, {"basedOn"}, {"next"}, {"link"}, {"autoRedefine"},
                    {"hidden"}, {"uiPriority"}, {"semiHidden"}, {"unhideWhenUsed"}, {"qFormat"},
                    {"locked"}, {"personal"}, {"personalCompose"}, {"personalReply"}, {"rsid"},
                    {"pPr"}, {"rPr"}, {"tblPr"}, {"trPr"}, {"tcPr"}, {"tblStylePr"}});
    return t;
  }();
  return T;
}

}  // namespace

// Both arguments are full names, as the keys are. An unknown parent and an unknown child both give
// -1, which is below every real rank, so callers must test for it before comparing. For example,
// tl2br has rank 6 under W_TCBORDERS but -1 under W_TBLBORDERS.
int schema_rank(std::string_view parent, std::string_view child) {
  const auto& t = tables().seq;
  auto it = t.find(parent);
  if (it == t.end()) return -1;
  auto jt = it->second.find(child);
  return jt == it->second.end() ? -1 : jt->second;
}

}  // namespace docx
