// Texts whose characters have look-alikes: each must hold the exact code point, and
// never its ASCII or near twin, or the window shows a subtly different text.
#include "gui/texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/common/unicode.h"
#include "gui/model/settings.h"

namespace {

namespace t = gui::text;

// Guards the texts the user reads: their exact Unicode characters, how fill puts arguments into %s
// placeholders, and the reserved names in the build settings. The first test decodes each text to
// code points and looks for one required and one forbidden character per row. The help hint test
// then builds a whole sentence with fill, whose rules the next test pins down with short strings.
TEST(Texts, TrapCharactersAreTheExactCodePoints) {
  const struct {
    const char* name;
    std::string_view text;
    char32_t must;
    // Must be absent from the whole text, not just from the place of its look-alike: PRIORITY_NOTE
    // may hold no ASCII '>', ':' or ';' anywhere.
    char32_t never;
  } CASES[] = {
      {"done mark", t::STEP_DONE_MARK, U'\u2714', U'\u2713'},
      {"chosen mark", t::MARK_CHOSEN, U'\u2713', U'\u2714'},
      {"manual filled status", t::MANUAL_STATUS_FILLED, U'\u2713', U'\u2714'},
      {"failed mark", t::STEP_FAILED_MARK, U'\u2715', U'\u00D7'},
      {"not chosen", t::MARK_NOT_CHOSEN, U'\u25CB', U'\u3007'},
      {"dot", t::DOT, U'\u25CF', U'\u2022'},
      {"title middle dot", t::WINDOW_TITLE, U'\u00B7', U'\u30FB'},
      {"subtitle middle dot", t::HEADER_SUBTITLE, U'\u00B7', U'\u2022'},
      {"section mark", t::SECTION_SELECT, U'\u00B7', U'\u30FB'},
      {"priority arrows", t::PRIORITY_NOTE, U'\uFF1E', U'>'},
      {"priority colon", t::PRIORITY_NOTE, U'\uFF1A', U':'},
      {"priority semicolon", t::PRIORITY_NOTE, U'\uFF1B', U';'},
      {"link separator", t::LINK_SEPARATOR, U'\uFF5C', U'|'},
      {"template none open", t::TEMPLATE_NONE, U'\uFF08', U'('},
      {"template none close", t::TEMPLATE_NONE, U'\uFF09', U')'},
      {"manual status brackets", t::MANUAL_STATUS_FILLED, U'\uFF08', U'('},
      {"choose ellipsis", t::CHOOSE, U'\u2026', U'.'},
      {"running ellipsis", t::BAR_RUNNING_LEFT, U'\u2026', U'.'},
      {"angle quote", t::MANUAL_BTN_EMPTY, U'\u203A', U'>'},
      {"step numeral", t::NEXT_GENERIC, U'\u2460', U'1'},
      {"check numeral", t::NEXT_CHECK, U'\u2461', U'2'},
      {"footer dash", t::FOOTER_NOTE, U'\u2014', U'-'},
      {"fix done corner quote", t::STATUS_FIX_DONE, U'\u300C', U'"'},
      {"help hint brackets", t::HELP_HINT_FORMAT, U'\u3010', U'['},
      {"help hint question", t::HELP_HINT_FORMAT, U'\uFF1F', U'?'},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::u32string cps = uni::decode(c.text);
    EXPECT_NE(cps.find(c.must), std::u32string::npos);
    EXPECT_EQ(cps.find(c.never), std::u32string::npos);
  }
}

TEST(Texts, HelpHintIsAParagraphOfItsOwnNamingTheSupportAccount) {
  const std::string hint = t::fill(t::HELP_HINT_FORMAT, {gui::setting::WECHAT_NAME});
  // The hint brings its own blank line, so a message can append it directly without a separator.
  EXPECT_TRUE(hint.starts_with("\n\n遇到问题"));
  EXPECT_TRUE(hint.ends_with("留言。"));
  EXPECT_NE(hint.find("【support.invalid】"), std::string::npos);
}

TEST(Texts, FillReplacesEachPlaceholderOnceAndNeverInsideAnArgument) {
  // The first argument is itself "%s". If fill searched its own output again, x would land there
  // and give "a x b %s c".
  EXPECT_EQ(t::fill("a %s b %s c", {"%s", "x"}), "a %s b x c");
  // With fewer arguments than placeholders, the left-over %s stays as it is.
  EXPECT_EQ(t::fill("%s%s", {"1"}), "1%s");
  // A lone % is no placeholder, and the surplus argument is dropped.
  EXPECT_EQ(t::fill("100%", {"x"}), "100%");
}

TEST(Texts, BuildSettingsUseReservedNames) {
  for (std::string_view v : {gui::setting::WECHAT_NAME, gui::setting::WECHAT_ID, gui::setting::ABOUT_MAIL,
                             gui::setting::OFFICIAL_SITE, gui::setting::OFFICIAL_SITE_TEXT, gui::setting::SERVICE_BASE})
    EXPECT_NE(v.find(".invalid"), std::string_view::npos) << v;
}

}  // namespace
