// names.h: namespace constants, their braced forms, the names of the elements and
// attributes the engines use most, and the drawing units.
#pragma once

#include <string>

namespace docx {

// Each namespace here is the bare URI, as an xmlns declaration carries it. Inline variables
// initialise in the order they are written, and the braced forms and names further down read these
// at start-up, so a constant has to stay below the ones it is built from. Being inline, each is
// one object for the whole program, with one address in every source file, which matching by
// pointer relies on.
inline const std::string W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const std::string WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline const std::string A = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline const std::string PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline const std::string CT_NS = "http://schemas.openxmlformats.org/package/2006/content-types";
inline const std::string REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships";
inline const std::string XML_NS = "http://www.w3.org/XML/1998/namespace";
inline const std::string R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string MC_NS = "http://schemas.openxmlformats.org/markup-compatibility/2006";

inline const std::string WR = "{" + W + "}";
inline const std::string WPR = "{" + WP + "}";
inline const std::string AR = "{" + A + "}";
inline const std::string PICR = "{" + PIC + "}";
inline const std::string RR = "{" + R_NS + "}";
inline const std::string XMLR = "{" + XML_NS + "}";

// The content types' and the relationships' elements.
inline const std::string CT_TYPES = "{" + CT_NS + "}Types";
// In a package's content types, an Override gives the type of one part by its name and takes
// precedence over a Default, which gives it by file extension.
inline const std::string CT_OVERRIDE = "{" + CT_NS + "}Override";
inline const std::string CT_DEFAULT = "{" + CT_NS + "}Default";
// These use the package's relationships namespace (REL_NS). The r:id attributes inside a document
// part belong to R_NS instead, so the two are not interchangeable.
inline const std::string REL_RELATIONSHIPS = "{" + REL_NS + "}Relationships";
inline const std::string REL_RELATIONSHIP = "{" + REL_NS + "}Relationship";

// This and the next constant are attribute values, not names, and so have no braces: the content
// type of a comments part, and the Type of the relationship that leads to it from the document.
inline const std::string COMMENTS_CT = "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";
inline const std::string COMMENTS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";

// An inch is 914400 EMU and 1440 twips, so a twip is 914400 / 1440 = 635 EMU exactly; a centimetre
// is 914400 / 2.54 = 360000. Multiplying by either loses nothing, while integer division back
// drops the remainder.
constexpr long long EMU_PER_TWIP = 635;
constexpr long long EMU_PER_CM = 360000;
// Equals 14.66 cm (5277600 / 360000). It is not a whole number of twips: integer division by 635
// gives 8311 and leaves 115 EMU.
constexpr long long _DEFAULT_TEXT_WIDTH_EMU = 5277600;

/// The output prefixes w, wp, a and pic are fixed in the serialiser; this exists so
/// that code which must have them bound can say so. It changes nothing.
inline void reg_ns() {}

// Names used throughout the engines.
inline const std::string W_DOCUMENT = WR + "document";
inline const std::string W_BODY = WR + "body";
inline const std::string W_P = WR + "p";
inline const std::string W_R = WR + "r";
inline const std::string W_T = WR + "t";
inline const std::string W_PPR = WR + "pPr";
inline const std::string W_RPR = WR + "rPr";
// The value of a pStyle or rStyle is a style's styleId, not the name shown to the user, so it is
// resolved against W_STYLEID and not W_NAME.
inline const std::string W_PSTYLE = WR + "pStyle";
inline const std::string W_RSTYLE = WR + "rStyle";
inline const std::string W_RFONTS = WR + "rFonts";
// Sizes are in half-points: 24 means 12 pt. szCs, like bCs beside b, applies to complex-script
// text only.
inline const std::string W_SZ = WR + "sz";
inline const std::string W_SZCS = WR + "szCs";
inline const std::string W_B = WR + "b";
inline const std::string W_BCS = WR + "bCs";
inline const std::string W_IND = WR + "ind";
// The same name stands for two properties: line and paragraph spacing inside pPr, character
// spacing inside rPr. The parent tells which one is meant.
inline const std::string W_SPACING = WR + "spacing";
inline const std::string W_JC = WR + "jc";
// An attribute, though nothing in its type says so: elements and attributes share the braced form,
// and w:val is namespaced like the elements. On toggles such as w:b, a missing val means on.
inline const std::string W_VAL = WR + "val";
inline const std::string W_TBL = WR + "tbl";
inline const std::string W_TBLPR = WR + "tblPr";
inline const std::string W_TBLBORDERS = WR + "tblBorders";
inline const std::string W_TBLSTYLE = WR + "tblStyle";
inline const std::string W_TBLPREX = WR + "tblPrEx";
inline const std::string W_TR = WR + "tr";
inline const std::string W_TC = WR + "tc";
inline const std::string W_TCPR = WR + "tcPr";
inline const std::string W_TCBORDERS = WR + "tcBorders";
// A vMerge without a val continues the merged cell above; only "restart" begins a new one.
inline const std::string W_VMERGE = WR + "vMerge";
inline const std::string W_SECTPR = WR + "sectPr";
inline const std::string W_DOC_GRID = WR + "docGrid";
inline const std::string W_SNAP_TO_GRID = WR + "snapToGrid";
inline const std::string W_PGMAR = WR + "pgMar";
inline const std::string W_PGSZ = WR + "pgSz";
inline const std::string W_DRAWING = WR + "drawing";
inline const std::string W_PICT = WR + "pict";
inline const std::string W_STYLE = WR + "style";
inline const std::string W_STYLES = WR + "styles";
inline const std::string W_STYLEID = WR + "styleId";
inline const std::string W_NAME = WR + "name";
inline const std::string W_BASEDON = WR + "basedOn";
inline const std::string W_ASCII = WR + "ascii";
inline const std::string W_EASTASIA = WR + "eastAsia";
inline const std::string W_HANSI = WR + "hAnsi";
// Names both the tab character in a run and a tab stop inside w:tabs, so a search through all
// descendants of a paragraph meets both.
inline const std::string W_TAB = WR + "tab";
inline const std::string W_BR = WR + "br";
inline const std::string W_INSTRTEXT = WR + "instrText";
// A complex field is spread over runs: fldChar marks of type begin, separate and end, with the
// instruction in instrText between the first two. A fldSimple holds its instruction in the instr
// attribute instead.
inline const std::string W_FLDCHAR = WR + "fldChar";
inline const std::string W_FLDCHARTYPE = WR + "fldCharType";
inline const std::string W_FLDSIMPLE = WR + "fldSimple";
inline const std::string W_INSTR = WR + "instr";
inline const std::string W_HYPERLINK = WR + "hyperlink";
inline const std::string W_COMMENTS = WR + "comments";
inline const std::string W_COMMENT = WR + "comment";
// The range start, the range end and the reference are tied to their w:comment by an equal w:id.
inline const std::string W_COMMENT_RANGE_START = WR + "commentRangeStart";
inline const std::string W_COMMENT_RANGE_END = WR + "commentRangeEnd";
inline const std::string W_COMMENT_REFERENCE = WR + "commentReference";
inline const std::string W_AUTHOR = WR + "author";
inline const std::string W_FOOTNOTE_REFERENCE = WR + "footnoteReference";
inline const std::string W_ENDNOTE_REFERENCE = WR + "endnoteReference";
inline const std::string W_BOOKMARK_START = WR + "bookmarkStart";
inline const std::string W_BOOKMARK_END = WR + "bookmarkEnd";
inline const std::string W_OBJECT = WR + "object";
// In the math namespace, so it does not match the w:oMath run property that the schema order lists
// under rPr.
inline const std::string M_OMATH = "{http://schemas.openxmlformats.org/officeDocument/2006/math}oMath";
inline const std::string M_OMATH_PARA = "{http://schemas.openxmlformats.org/officeDocument/2006/math}oMathPara";
inline const std::string W_SDT = WR + "sdt";
inline const std::string W_SDTPR = WR + "sdtPr";
inline const std::string W_DOCPARTOBJ = WR + "docPartObj";
inline const std::string W_DOCPARTGALLERY = WR + "docPartGallery";
inline const std::string W_ID = WR + "id";
// Counts from 0: a value of 0 is outline level 1, and 9 is body text.
inline const std::string W_OUTLINELVL = WR + "outlineLvl";
inline const std::string W_NUMPR = WR + "numPr";
inline const std::string W_NUMID = WR + "numId";
inline const std::string W_PAGE_BREAK_BEFORE = WR + "pageBreakBefore";
inline const std::string W_ILVL = WR + "ilvl";
inline const std::string W_TYPE = WR + "type";
inline const std::string W_DEFAULT = WR + "default";
inline const std::string W_DOCDEFAULTS = WR + "docDefaults";
inline const std::string W_PPRDEFAULT = WR + "pPrDefault";
inline const std::string W_RPRDEFAULT = WR + "rPrDefault";
// Holds whole paragraphs inside a drawing or picture, so a walk over the descendants of one
// paragraph can reach the text of others.
inline const std::string W_TXBXCONTENT = WR + "txbxContent";
inline const std::string W_SDTCONTENT = WR + "sdtContent";
inline const std::string W_PTAB = WR + "ptab";
inline const std::string W_TBLLOOK = WR + "tblLook";
inline const std::string W_SHD = WR + "shd";
inline const std::string W_FILL = WR + "fill";
// Repeats, for older readers, what the Choice beside it shows; a walk that enters both meets the
// same content twice.
inline const std::string MC_FALLBACK = "{" + MC_NS + "}Fallback";
// With the value "preserve" it keeps the leading and trailing spaces of a w:t, which Word
// otherwise drops.
inline const std::string XML_SPACE = XMLR + "space";

/// Every element and attribute name above. A tree uses these very strings for these
/// names, so that child(W_P) finds a parsed w:p by pointer; a name added above belongs
/// here too (left out, it still matches, by its bytes).
inline const std::string* const KNOWN_NAMES[] = {
    &W_DOCUMENT, &W_BODY, &W_P, &W_R, &W_T, &W_PPR, &W_RPR, &W_PSTYLE, &W_RSTYLE, &W_RFONTS, &W_SZ, &W_SZCS,
    &W_B, &W_BCS, &W_IND, &W_SPACING, &W_JC, &W_VAL, &W_TBL, &W_TBLPR, &W_TBLBORDERS, &W_TBLSTYLE, &W_TBLPREX,
    &W_TR, &W_TC, &W_TCPR, &W_TCBORDERS, &W_VMERGE, &W_SECTPR, &W_PGMAR, &W_PGSZ, &W_DRAWING, &W_PICT,
    &W_STYLE, &W_STYLES, &W_STYLEID, &W_NAME, &W_BASEDON, &W_ASCII, &W_EASTASIA, &W_HANSI, &W_TAB, &W_BR,
    &W_INSTRTEXT, &W_FLDCHAR, &W_FLDCHARTYPE, &W_FLDSIMPLE, &W_INSTR, &W_HYPERLINK, &W_COMMENTS, &W_COMMENT,
    &W_COMMENT_RANGE_START, &W_COMMENT_RANGE_END, &W_COMMENT_REFERENCE, &W_AUTHOR, &W_FOOTNOTE_REFERENCE,
    &W_ENDNOTE_REFERENCE, &W_BOOKMARK_START, &W_BOOKMARK_END, &W_OBJECT, &W_SDT, &W_SDTPR, &W_DOCPARTOBJ,
    &W_DOCPARTGALLERY, &W_ID, &W_OUTLINELVL, &W_NUMPR, &W_NUMID, &W_PAGE_BREAK_BEFORE, &W_ILVL, &W_TYPE,
    &W_DEFAULT, &W_DOCDEFAULTS, &W_PPRDEFAULT, &W_RPRDEFAULT, &W_TXBXCONTENT, &W_SDTCONTENT, &W_PTAB,
    &W_TBLLOOK, &W_SHD, &W_FILL, &MC_FALLBACK, &XML_SPACE, &M_OMATH,
    &W_DOC_GRID, &W_SNAP_TO_GRID, &M_OMATH_PARA
};

}  // namespace docx
