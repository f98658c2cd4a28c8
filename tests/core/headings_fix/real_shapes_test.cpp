// The fixer on a thesis that carries what Word and WPS theses carry (floating pictures in
// sentences and caption lines, flowcharts of separate shapes, text boxes, captions and
// lists numbered by Word, code listings, typed contents before the first chapter, a
// cover form): fixed with its school's profile and without, every shape its truth says
// must stay stays, its planted faults are fixed, a second fix finds nothing more, and the
// letters and digits LibreOffice shows are the truth's.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/common/unicode.h"
#include "core/format_profile/format_profile.h"
#include "core/headings_fix/para_format.h"
#include "core/three_line_table/three_line_table.h"
#include "corpus.h"
#include "office.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using docx::Element;

const std::string WPR_ANCHOR = docx::WPR + "anchor";

/// Top-level body paragraphs and tables, the truth's index basis.
struct Body {
  docx::LoadedDocx doc;
  std::vector<Element> paras, tables;
  explicit Body(const fs::path& path) : doc(docx::load(path)) {
    for (Element k : doc.root().child(docx::W_BODY).children()) {
      if (k.is(docx::W_P)) paras.push_back(k);
      if (k.is(docx::W_TBL)) tables.push_back(k);
    }
  }
};

std::string style_of(Element p) { return std::string(p.child(docx::W_PPR).child(docx::W_PSTYLE).attr(docx::W_VAL)); }

/// The letters and digits of a text as a reader compares them: ASCII letters and digits,
/// full-width and superscript ones as ASCII, and CJK ideographs; everything else is dropped.
std::string letters_and_digits(std::string_view text) {
  std::u32string out;
  for (char32_t c : uni::decode(text)) {
    if (c >= 0xFF10 && c <= 0xFF5A) c -= 0xFEE0;
    if (c == 0xB2 || c == 0xB3) c = '0' + (c - 0xB0);
    if (c == 0xB9) c = '1';
    if (c == 0x2070 || (c >= 0x2074 && c <= 0x2079)) c = '0' + (c - 0x2070);
    const bool ascii = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (ascii || (c >= 0x3400 && c <= 0x9FFF)) out.push_back(c);
  }
  return uni::encode(out);
}

void expect_shapes_kept(const Json& truth, const Body& in, const Body& out, Element styles) {
  ASSERT_EQ(in.paras.size(), out.paras.size());
  for (const Json& m : truth["must_keep"]) {
    const std::string shape = m["shape"];
    SCOPED_TRACE(shape);
    if (shape == "word_numbered_captions" || shape == "word_numbered_list") {
      for (const Json& i : m["paragraphs"])
        EXPECT_TRUE(out.paras[i.get<std::size_t>()].child(docx::W_PPR).child(docx::W_NUMPR)) << i.dump();
    } else if (shape == "caption_not_heading") {
      for (const Json& i : m["paragraphs"]) {
        Element p = out.paras[i.get<std::size_t>()];
        EXPECT_EQ(style_of(p), m["styleId"].get<std::string>()) << i.dump();
        EXPECT_FALSE(p.child(docx::W_PPR).child(docx::W_PAGE_BREAK_BEFORE)) << i.dump();
      }
    } else if (shape == "heading_styles") {
      for (const Json& h : m["headings"]) {
        Element p = out.paras[h["paragraph"].get<std::size_t>()];
        EXPECT_EQ(uni::strip(_text_of(p)), h["text"].get<std::string>());
        EXPECT_NE(style_of(p), "") << h["text"].get<std::string>();
      }
    } else if (m.contains("paragraph") && m.contains("anchor")) {
      // Floating pictures, flowcharts of shapes and text boxes stay where they are.
      const std::size_t i = m["paragraph"];
      EXPECT_EQ(out.paras[i].iter(WPR_ANCHOR).size(), in.paras[i].iter(WPR_ANCHOR).size()) << i;
      EXPECT_EQ(_text_of(out.paras[i]), _text_of(in.paras[i])) << i;
    } else if (shape == "inline_picture_centered") {
      Element ppr = out.paras[m["paragraph"].get<std::size_t>()].child(docx::W_PPR);
      EXPECT_EQ(ppr.child(docx::W_JC).attr(docx::W_VAL), "center");
      EXPECT_EQ(ppr.child(docx::W_IND).attr(docx::WR + "firstLineChars"), "0");
      EXPECT_NE(ppr.child(docx::W_SPACING).attr(docx::WR + "lineRule"), "exact");
    } else if (shape == "code_listing" || shape == "toc_field") {
      for (const Json& i : m["paragraphs"])
        EXPECT_EQ(docx::to_fragment_xml(out.paras[i.get<std::size_t>()]),
                  docx::to_fragment_xml(in.paras[i.get<std::size_t>()]))
            << i.dump();
    } else if (shape == "cover_form_table") {
      const std::size_t t = m["table"];
      EXPECT_EQ(docx::to_fragment_xml(out.tables[t]), docx::to_fragment_xml(in.tables[t]));
    } else if (shape == "three_line_table" || shape == "boxed_table_content") {
      // A correct three-line table stays one; a boxed one (a planted fault) becomes one.
      const std::size_t t = m["table"];
      EXPECT_TRUE(three_line::_table_is_three_line(out.tables[t], styles)) << t;
      EXPECT_EQ(_text_of(out.tables[t]), _text_of(in.tables[t]));
    } else if (shape == "typed_contents_then_chapter") {
      for (const Json& i : m["paragraphs"])
        EXPECT_EQ(_text_of(out.paras[i.get<std::size_t>()]), _text_of(in.paras[i.get<std::size_t>()]));
      if (m["next_is_heading"].get<bool>()) {
        EXPECT_NE(style_of(out.paras[m["next_paragraph"].get<std::size_t>()]), "");
      }
      if (m.contains("manual_heading_paragraphs")) {
        for (const Json& i : m["manual_heading_paragraphs"])
          EXPECT_EQ(docx::to_fragment_xml(out.paras[i.get<std::size_t>()]),
                    docx::to_fragment_xml(in.paras[i.get<std::size_t>()]));
      }
    }
  }
}

void expect_faults_fixed(const Json& truth, const Body& out) {
  for (const Json& f : truth["faults"]) {
    const std::string type = f["type"];
    SCOPED_TRACE(type);
    if (!f.contains("para")) continue;
    Element p = out.paras[f["para"].get<std::size_t>()];
    if (type == "halfwidth_punct") {
      EXPECT_EQ(_text_of(p).find(','), std::string::npos);
    } else if (type == "body_font" || type == "heading_size") {
      const Json& found = f["detail"]["found"];
      for (Element r : p.iter(docx::W_R)) {
        Element rpr = r.child(docx::W_RPR);
        if (found.contains("zh_font")) {
          EXPECT_NE(rpr.child(docx::W_RFONTS).attr(docx::W_EASTASIA), found["zh_font"].get<std::string>());
        }
        if (found.contains("sz")) {
          EXPECT_NE(rpr.child(docx::W_SZ).attr(docx::W_VAL), std::to_string(found["sz"].get<int>()));
        }
      }
    } else if (type == "first_indent") {
      EXPECT_NE(p.child(docx::W_PPR).child(docx::W_IND).attr(docx::WR + "firstLineChars"), "0");
    }
  }
}

TEST(FixRealShapes, ShapesStayFaultsGoAndTheTextIsTheReaders) {
  const auto doc = testsupport::corpus_document("thesis-real-shapes.docx");
  if (!doc) GTEST_SKIP() << "../shared/corpus-next is absent";
  ASSERT_TRUE(doc->paired_template) << "its school's template, template-comments-2, is absent";
  const fs::path& thesis = doc->path;
  const fs::path& tmpl = *doc->paired_template;
  EXPECT_EQ(tmpl.filename(), "template-comments-2.docx");
  const Json truth = js::read_file(doc->truth);
  testsupport::TempDir dir;
  const Body in(thesis);
  std::vector<fs::path> fixed;
  for (const Json& profile : {Json(), format_profile::extract(tmpl)}) {
    SCOPED_TRACE(profile.is_null() ? "generic" : "with profile");
    const fs::path out = dir / (profile.is_null() ? "generic.docx" : "profile.docx");
    std::ostringstream err;
    fix_options opts;
    opts.three_line = true;
    fix(thesis, out, profile, opts, err);
    fixed.push_back(out);
    const Body got(out);
    const three_line::styles_root styles = three_line::_load_styles_root(out);
    expect_shapes_kept(truth, in, got, styles.root());
    // The generic rules ask no heading size: the faults are the school's.
    if (!profile.is_null()) expect_faults_fixed(truth, got);

    // A second fix of the output finds nothing more to change, and notes nothing again.
    const fix_result second = fix(out, dir / "again.docx", profile, opts, err);
    std::vector<std::string> again;
    for (const auto* list : {&second.applied, &second.low_conf})
      for (const auto& c : *list) again.push_back(c.kind + ":" + c.text);
    EXPECT_EQ(again, std::vector<std::string>{});
  }

  if (!testsupport::libreoffice_installed()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string seen = letters_and_digits(truth["seen_text"].get<std::string>());
  for (const fs::path& f : fixed) {
    SCOPED_TRACE(f.filename().string());
    const testsupport::OfficeExport exported = testsupport::office_export(f, "txt:Text (encoded):UTF8");
    ASSERT_TRUE(exported.exported()) << exported.said();
    EXPECT_EQ(letters_and_digits(fileio::read_file(exported.file)), seen);
  }
}

}  // namespace
}  // namespace headings_fix
