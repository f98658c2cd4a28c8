// The invariants the profile dialogs' tables keep.
#include "gui/model/form_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace gui::form;

// Each pair is looked up in both directions. The two sets then catch duplicates: a repeated code
// or word would shrink its set below the size of the table and make one direction ambiguous.
TEST(FormTables, AlignCodeAndDisplayAreExactInverses) {
  std::set<std::string_view> codes, words;
  for (auto [code, word] : ALIGN_DISPLAY) {
    EXPECT_EQ(align_code(word), code);
    EXPECT_EQ(align_display(code), word);
    codes.insert(code);
    words.insert(word);
  }
  EXPECT_EQ(codes.size(), ALIGN_DISPLAY.size());
  EXPECT_EQ(words.size(), ALIGN_DISPLAY.size());
  EXPECT_EQ(align_code("两端对齐"), "both");
  EXPECT_EQ(align_code("分散对齐"), std::nullopt);
  // A code is not accepted where a display word is expected, so values that are already codes must
  // not go through align_code again.
  EXPECT_EQ(align_code("both"), std::nullopt);
}

TEST(FormTables, ManualChoiceListsFollowTheirSourceTablesInOrder) {
  ASSERT_EQ(MANUAL_ALIGNS.size(), ALIGN_DISPLAY.size());
  for (std::size_t i = 0; i < MANUAL_ALIGNS.size(); ++i) EXPECT_EQ(MANUAL_ALIGNS[i], ALIGN_DISPLAY[i].second);
  const auto sizes = manual_sizes();
  // The loop runs over the offered sizes, so they must match the start of CN_SIZE_PT in the same
  // order; the source table may hold more entries than are offered.
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i], CN_SIZE_PT[i].name);
    EXPECT_TRUE(size_points(sizes[i])) << "every size offered has points";
  }
  // The prefixes are read by the same index as MANUAL_LINE_TYPES, so a line type added or moved
  // there needs the same change here.
  const char* PREFIXES[] = {"单倍", "1.5", "2倍", "固定", "最小"};
  for (std::size_t i = 0; i < MANUAL_LINE_TYPES.size(); ++i)
    EXPECT_TRUE(MANUAL_LINE_TYPES[i].starts_with(PREFIXES[i])) << MANUAL_LINE_TYPES[i];
}

TEST(FormTables, SizeNamesHaveWholeHalfPoints) {
  EXPECT_EQ(size_points("五号"), 10.5);
  EXPECT_EQ(size_points("六号"), 7.5);
  EXPECT_EQ(size_points("小六"), 6.5);
  EXPECT_EQ(size_points("七号"), 5.5);
  EXPECT_EQ(size_points("初号"), 42);
  EXPECT_EQ(size_points("小七"), std::nullopt);
  // Doubling must give a whole number for every entry, as 10.5 does with 21; a size such as 10.3
  // would lose its fraction when stored in half-points.
  for (const SizeName& s : CN_SIZE_PT) {
    const double half = s.points * 2;
    EXPECT_EQ(half, std::floor(half)) << s.name;
  }
}

// The margin rows are picked by their label prefix in form order, and only the first candidate
// path of each is compared. Reordering the rows, the candidates or MARGIN_TWIPS on its own breaks
// the match.
TEST(FormTables, MarginKeysAreTheFirstPathsOfTheMarginRows) {
  std::vector<gui::KeyPath> firsts;
  for (const EditField& f : edit_fields())
    if (f.label.starts_with("页边距")) firsts.push_back(f.candidates.front());
  ASSERT_EQ(firsts.size(), MARGIN_TWIPS.size());
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    const auto& m = MARGIN_TWIPS[i].cm_path;
    EXPECT_EQ(firsts[i], (gui::KeyPath{std::string(m[0]), std::string(m[1]), std::string(m[2])}));
  }
  // The casts cut the fraction, which ties down the constant. The exact ratio 1440 / 2.54 is about
  // 566.93 and would turn 1 cm into 566, so the factor has to be at least 567; with 567, 2.5 cm is
  // 1417.5 and becomes 1417.
  EXPECT_EQ(static_cast<long long>(2.54 * TWIPS_PER_CM), 1440);
  EXPECT_EQ(static_cast<long long>(2.5 * TWIPS_PER_CM), 1417);
  EXPECT_EQ(static_cast<long long>(1 * TWIPS_PER_CM), 567);
}

TEST(FormTables, EditFieldsHaveTheirRowsKindsAndCandidateCounts) {
  const auto& fields = edit_fields();
  ASSERT_EQ(fields.size(), 26u);
  std::set<std::string_view> labels;
  for (const EditField& f : fields) {
    labels.insert(f.label);
    EXPECT_GE(f.candidates.size(), 1u) << f.label;
    EXPECT_LE(f.candidates.size(), 4u) << f.label;
  }
  EXPECT_EQ(labels.size(), fields.size()) << "labels are unique";
  // These checks address rows and candidates by position, so inserting a field or a path in front
  // of them shifts the indexes even when the data is otherwise right.
  EXPECT_EQ(fields[0].candidates[1], (gui::KeyPath{"spec", "body", "zh_font"}));
  EXPECT_EQ(fields[0].candidates[3], (gui::KeyPath{"body", "font"}));
  EXPECT_EQ(fields[6].kind, FieldKind::Align);
  EXPECT_EQ(fields[15].label, "参考文献格式");
  EXPECT_EQ(fields[15].kind, FieldKind::Ref);
  EXPECT_EQ(fields[15].candidates[2], (gui::KeyPath{"refExample"}));
  EXPECT_EQ(fields[25].label, "附录标题字号");
  EXPECT_EQ(fields[25].candidates.back(), (gui::KeyPath{"levels", "appendix", "sz"}));
}

}  // namespace
