// The real theses and their fixed copies opened by LibreOffice: each copy, generic and with
// its school's profile, shows the letters and digits of its input (both real sets); and,
// laid out as PDF (../shared/corpus-real only), its comments move no page (the copy made
// without them takes the same pages) and a copy whose changes move no line takes the
// input's pages, give or take 2%.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <iostream>
#include <sstream>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "fix_audit.h"
#include "office.h"
#include "pipeline_fixture.h"
#include "real_runs.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;

/// The pages of a body on an A4 page with the usual margins (twips).
constexpr double PAGE_BODY_TWIPS = 13600;

/// LibreOffice's plain-text export.
constexpr const char* TEXT = "txt:Text (encoded):UTF8";

struct Laid {
  std::string name;
  fs::path input, output;
  Json profile;
  bool pictures_changed = false;
  bool margins_changed = false;
};

/// The letters and digits of a text, in order: what a reader reads, whatever the marks
/// and blanks around them (the fix turns half-width marks full-width).
std::string letters_and_digits(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t from = pos;
    const char32_t cp = uni::next_cp(text, pos);
    const bool letter = (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
                        (cp >= 0x00C0 && cp <= 0x024F) || (cp >= 0x0370 && cp <= 0x04FF) ||  // Latin, Greek, Cyrillic
                        (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || cp >= 0x20000;
    if (letter) out.append(text.substr(from, pos - from));
  }
  return out;
}

bool holds_text_boxes(const fs::path& docx_path) {
  const docx::LoadedDocx d = docx::load(docx_path);
  return static_cast<bool>(d.root().find(docx::W_TXBXCONTENT));
}

/// Where two texts part: the code point and a few letters of each from there.
std::string first_difference(const std::string& a, const std::string& b) {
  const std::u32string x = uni::decode(a), y = uni::decode(b);
  const std::size_t at = std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin();
  const auto from = [&](const std::u32string& t) { return uni::encode(t.substr(std::min(at, t.size()), 40)); };
  return "from letter " + std::to_string(at) + " of " + std::to_string(x.size()) + ": input 「" + from(x) +
         "」, copy 「" + from(y) + "」";
}

/// The copy of `l`, whose LibreOffice text is `copy`, shows the letters and digits of its
/// input's text `input`.
void expect_reads_as_input(const Laid& l, const std::string& input, const std::string& copy) {
  const std::string before = letters_and_digits(input), after = letters_and_digits(copy);
  ASSERT_FALSE(before.empty());
  if (before == after) return;
  // LibreOffice writes a floating text box's text where its anchor falls on the laid-out
  // page, and may leave it out where it overlaps: where the body stands in text boxes
  // (R-industrial-*), the copy shows the same letters as a whole, not in one order.
  if (holds_text_boxes(l.input)) {
    std::u32string a = uni::decode(before), b = uni::decode(after);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::u32string missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    EXPECT_EQ(uni::encode(missing), "") << "letters of the input missing from the copy";
    return;
  }
  ADD_FAILURE() << "the copy reads otherwise than the input, " << first_difference(before, after);
}

class RealThesesLaidOut : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir();
    laid_ = new std::vector<Laid>();
    unread_ = new std::vector<RealMode>();
    for (RealMode& m : real_modes()) {
      if (m.doc.is_read_by_hand())
        laid_->push_back(fixed(m));
      else
        unread_->push_back(std::move(m));
    }
    converted_ = !(laid_->empty() && unread_->empty()) && testsupport::libreoffice_installed();
  }
  static void TearDownTestSuite() {
    delete unread_;
    delete laid_;
    delete dir_;
  }
  /// The fix of one mode, into the suite's folder.
  static Laid fixed(const RealMode& m) {
    Laid l;
    l.name = m.name();
    l.input = m.doc.path;
    l.output = *dir_ / m.file_name(".docx");
    l.profile = m.profile;
    std::ostringstream err;
    const fix_result r = fix(l.input, l.output, l.profile, {}, err);
    for (const change_record& c : r.applied) {
      l.pictures_changed = l.pictures_changed || c.kind == "image";
      l.margins_changed = l.margins_changed || c.kind == "margin";
    }
    return l;
  }
  // What only one test reads is made in that test, so that a run of one test makes no more.
  /// The same fix as `l`'s copy, without comments.
  static fs::path uncommented(const Laid& l) {
    const fs::path out = *dir_ / (l.output.stem().string() + ".uncommented.docx");
    fix_options quiet;
    quiet.add_comments = false;
    std::ostringstream err;
    fix(l.input, out, l.profile, quiet, err);
    return out;
  }
  /// The pages that the copy's changed sizes and spacing move, estimated.
  static double explained_pages(const Laid& l) {
    return static_cast<double>(testsupport::audit_fix(l.input, l.output, l.profile).height_change_twips) / PAGE_BODY_TWIPS;
  }
  /// LibreOffice's export of `doc` (kept once per build): "pdf" or its text.
  static fs::path as(const fs::path& doc, const char* fmt) {
    const testsupport::OfficeExport e = testsupport::office_export(doc, fmt);
    EXPECT_TRUE(e.exported()) << doc.filename() << ": " << e.said();
    return e.file;
  }
  /// LibreOffice's text of `doc`, exported ahead in a shared run where it was.
  static fs::path opened(const fs::path& doc) {
    const testsupport::OfficeExport e = testsupport::office_open(doc, TEXT);
    EXPECT_TRUE(e.exported()) << doc.filename() << ": " << e.said();
    return e.file;
  }
  static testsupport::TempDir* dir_;
  /// The read set's copies, fixed for every test (the page tests lay out these only).
  static std::vector<Laid>* laid_;
  /// The modes of the theses nobody has read yet (corpus-real-2), fixed by the one test
  /// that opens them.
  static std::vector<RealMode>* unread_;
  static bool converted_;
};

testsupport::TempDir* RealThesesLaidOut::dir_ = nullptr;
std::vector<Laid>* RealThesesLaidOut::laid_ = nullptr;
std::vector<RealMode>* RealThesesLaidOut::unread_ = nullptr;
bool RealThesesLaidOut::converted_ = false;

TEST_F(RealThesesLaidOut, TheCopyReadsAsTheInput) {
  if (laid_->empty() && unread_->empty()) GTEST_SKIP() << "../shared/corpus-real and corpus-real-2 are absent";
  if (!converted_) GTEST_SKIP() << "LibreOffice is not installed";
  for (const Laid& l : *laid_) {
    SCOPED_TRACE(l.name);
    expect_reads_as_input(l, fileio::read_file(as(l.input, TEXT)), fileio::read_file(as(l.output, TEXT)));
  }
  // The unread set is only read here, as text: LibreOffice exports its theses and copies a
  // few to a run, as its start would cost more than their exports.
  std::vector<Laid> copies;
  std::vector<fs::path> ahead;
  for (const RealMode& m : *unread_) {
    copies.push_back(fixed(m));
    ahead.push_back(m.doc.path);  // once: a thesis fixed in two modes is exported once
    ahead.push_back(copies.back().output);
  }
  testsupport::office_export_all(ahead, TEXT);
  for (const Laid& l : copies) {
    SCOPED_TRACE(l.name);
    expect_reads_as_input(l, fileio::read_file(opened(l.input)), fileio::read_file(opened(l.output)));
  }
}

TEST_F(RealThesesLaidOut, CommentsMoveNoPage) {
  // A comment's range holds no break, field mark, drawing or equation: LibreOffice lays the
  // copy out as the copy without comments.
  if (laid_->empty()) GTEST_SKIP() << "../shared/corpus-real is absent";
  if (!converted_) GTEST_SKIP() << "LibreOffice is not installed";
  // LibreOffice sets a comment's reference mark in the text: after a paragraph whose last
  // line is exactly full it takes a line of its own, where Word shows the mark beside the
  // text (「…Google.com 的流量。」 in R-bupt-master-app-usage). Such lines move a page at most.
  for (const Laid& l : *laid_) {
    SCOPED_TRACE(l.name);
    const std::size_t with = testsupport::pdf_page_count(as(l.output, "pdf"));
    ASSERT_GT(with, 0u);
    const std::size_t without = testsupport::pdf_page_count(as(uncommented(l), "pdf"));
    EXPECT_LE(with > without ? with - without : without - with, 1u) << without << " pages without comments, " << with << " with";
  }
}

TEST_F(RealThesesLaidOut, ACopyWhoseChangesMoveNoLineTakesTheInputsPages) {
  // Where the changes move lines (a line spacing, a size, a picture made inline or scaled,
  // the page's margins) the pages follow them, by as much as the fonts LibreOffice substitutes make them; the
  // others keep the input's pages, give or take 2% and a page.
  if (laid_->empty()) GTEST_SKIP() << "../shared/corpus-real is absent";
  if (!converted_) GTEST_SKIP() << "LibreOffice is not installed";
  for (const Laid& l : *laid_) {
    SCOPED_TRACE(l.name);
    const double pages_in = static_cast<double>(testsupport::pdf_page_count(as(l.input, "pdf")));
    const double pages_out = static_cast<double>(testsupport::pdf_page_count(as(l.output, "pdf")));
    ASSERT_GT(pages_in, 0);
    const double explained = explained_pages(l);
    if (std::getenv("VYK_AUDIT_VERBOSE"))
      std::cout << l.name << ": " << pages_in << " -> " << pages_out << " pages (lines moved: about "
                << explained << " pages" << (l.pictures_changed ? "; pictures changed" : "") << ")\n";
    if (std::fabs(explained) >= 0.5 || l.pictures_changed || l.margins_changed) continue;
    EXPECT_LE(std::fabs(pages_out - pages_in), std::max(1.0, 0.02 * pages_in)) << pages_in << " -> " << pages_out;
  }
}

}  // namespace
}  // namespace headings_fix
