// The profile flows of the window with a recording toolkit: manual entry, the remembered
// configuration across a restart, and the confirmation of a template profile before a
// check or fix. HOME and the temporary directory are the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/common/fileio.h"
#include "gui/model/app.h"
#include "gui/model/manual_config.h"
#include "no_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace gui;

// Stands in for the toolkit. Posted calls wait in a queue until a test runs them, dialogs answer
// at once from scripted answers, and the views handed over are kept for inspection.
class RecordingUi : public Ui {
 public:
  // Guards only the posted queue, which a worker thread may fill while the test thread empties it.
  // The other fields have no lock, so tests read them on the thread that serves the posts.
  std::mutex mu;
  std::vector<std::function<void()>> posted;
  std::vector<std::pair<std::string, std::string>> boxes;
  // Answers are used up from the front, one for each dialog opened. With none queued the dialog
  // returns a default ManualAnswer, which the cancel test relies on.
  std::deque<ManualAnswer> manual_answers;
  std::vector<std::pair<Json, bool>> manual_asked;  // (init, remember)
  std::deque<ConfirmAnswer> confirm_answers;
  int confirm_asked = 0;
  int wizard_draws = 0;
  wizard::View view{};
  CardView card;
  std::string input_mode_var = "template";

  void post(std::function<void()> fn) override {
    std::lock_guard lock(mu);
    posted.push_back(std::move(fn));
  }
  // Runs the oldest posted call; false when none is waiting.
  bool run_one() {
    // The call is moved out and erased under the lock but runs after the lock is released. A
    // posted call may itself post, and locking the same non-recursive mutex again on this thread
    // would deadlock.
    std::function<void()> fn;
    {
      std::lock_guard lock(mu);
      if (posted.empty()) return false;
      fn = std::move(posted.front());
      posted.erase(posted.begin());
    }
    fn();
    return true;
  }
  // Also runs whatever the calls post while running, and returns once the queue is empty.
  void run_all() {
    while (run_one()) {
    }
  }
  void show_box(BoxIcon, std::string_view title, std::string_view message) override { boxes.emplace_back(title, message); }
  std::string ask_open_file(const OpenDialog&) override { return ""; }
  void apply_wizard(const wizard::View& v) override { ++wizard_draws, view = v; }
  void apply_bar(const wizard::BarView&) override {}
  void apply_status(const wizard::StatusText&) override {}
  void apply_card(const CardView& v) override { card = v; }
  void set_three_line(bool) override {}
  ConfirmAnswer profile_confirm_dialog(const Json&) override {
    ++confirm_asked;
    // An unscripted confirmation gives a default ConfirmAnswer, so a test that expects no dialog
    // has to check confirm_asked as well.
    ConfirmAnswer a = confirm_answers.empty() ? ConfirmAnswer{} : confirm_answers.front();
    if (!confirm_answers.empty()) confirm_answers.pop_front();
    return a;
  }
  ManualAnswer manual_profile_dialog(const Json& init, bool remember) override {
    manual_asked.emplace_back(init, remember);
    ManualAnswer a = manual_answers.empty() ? ManualAnswer{} : manual_answers.front();
    if (!manual_answers.empty()) manual_answers.pop_front();
    return a;
  }
  void set_input_mode_var(std::string_view mode) override { input_mode_var = mode; }
};


ManualAnswer confirmed(const char* values_json) { return ManualAnswer{true, js::parse(values_json)}; }

// Gives each test an empty home and temporary directory under one root, so remembered settings and
// generated profiles can be checked as plain files. The one RecordingUi outlives every App a test
// starts.
class ProfileFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's
    // directories; a leftover root with the same id is removed first.
    root = fs::temp_directory_path() / ("vyk_profile_flow_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::create_directories(root / "tmp");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv replaces the variable.
    const char* home = std::getenv("HOME");
    old_home = home ? home : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", old_home.c_str(), 1);
    fs::remove_all(root);
  }
  // A window started afresh, reading the remembered configuration as it builds.
  std::unique_ptr<App> start(fs::path temp = {}) {
    // An empty temp selects the fixture's own tmp directory; tests of write failures pass a path
    // that cannot hold files.
    auto app = std::make_unique<App>(ui, engine, AppEnv{(temp.empty() ? root / "tmp" : temp).string(), "1.0", ""});
    app->finish_build();
    // Drains what building the window posted, so a test that counts posts afterwards sees only its
    // own.
    ui.run_all();
    return app;
  }
  fs::path config() const { return root / "home" / ".vyk" / "manual_profile.json"; }
  std::vector<std::string> temp_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "tmp")) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path root;
  std::string old_home;
  // Shared by successive start() calls: boxes, counters and the last views carry over from one
  // window to the next within a test.
  RecordingUi ui;
  fakes::NoEngine engine;
};

// No answer is queued, so the dialog comes back unconfirmed. State, temporary files, posts and the
// remembered file must all be as before.
TEST_F(ProfileFlow, CancelChangesNothing) {
  auto app = start();
  const Json before = app->dump();
  app->open_manual_dialog();
  EXPECT_EQ(app->dump(), before);
  EXPECT_TRUE(temp_files().empty());
  EXPECT_TRUE(ui.posted.empty());
  EXPECT_FALSE(fs::exists(config()));
}

// The file and the manual state change inside open_manual_dialog itself, while the visible updates
// wait as four posts. The posts are run one at a time so that their order is checked, not just the
// final state.
TEST_F(ProfileFlow, ConfirmWritesTheProfileThenPostsInOrder) {
  auto app = start();
  ui.manual_answers.push_back(confirmed(R"({"global_en_font":"Times New Roman","_remember":false})"));
  app->mirror_input_mode("manual");
  app->open_manual_dialog();
  const std::string path = (root / "tmp" / "vyk_manual_profile_0e3ae6627c.json").string();
  // Compares bytes, not parsed JSON, so key order and spacing count. The fixture path is relative,
  // so the test must run from the directory that contains tests/.
  EXPECT_EQ(fileio::read_file(path), fileio::read_file("tests/gui/model/fixtures/vyk_manual_profile_0e3ae6627c.json"));
  EXPECT_EQ(app->manual_profile_path(), path);
  // The _remember entry travels with the answer but is taken out before the values are kept.
  EXPECT_EQ(app->dump()["manual_form_values"].dump(), R"({"global_en_font":"Times New Roman"})");
  EXPECT_TRUE(app->dump()["profile_confirmed"]);
  ASSERT_EQ(ui.posted.size(), 4u);

  // 1: the profile path; 2: the profile box; 3: the wizard; 4: the manual-entry bar.
  EXPECT_EQ(app->profile_path(), "");
  // Until this post runs only manual_profile_path is set; profile_path is still empty, as checked
  // just above.
  ui.run_one();
  EXPECT_EQ(app->profile_path(), path);
  EXPECT_FALSE(ui.card.profile_shown);
  ui.run_one();
  EXPECT_TRUE(ui.card.profile_shown);
  EXPECT_EQ(ui.card.profile_info, "已填写手动格式");
  const int draws = ui.wizard_draws;
  ui.run_one();
  EXPECT_EQ(ui.wizard_draws, draws + 1);
  EXPECT_EQ(ui.view.next.caption, "① 使用手动格式");
  EXPECT_EQ(ui.card.manual.button, "手动填写格式要求 ›");
  ui.run_one();
  EXPECT_EQ(ui.card.manual.button, "重新填写格式 ›");

  // The next dialog starts from the confirmed values and the remember choice.
  app->open_manual_dialog();
  ASSERT_EQ(ui.manual_asked.size(), 2u);
  EXPECT_EQ(ui.manual_asked[1].first.dump(), R"({"global_en_font":"Times New Roman"})");
  EXPECT_FALSE(ui.manual_asked[1].second);
}

// Root ignores permissions, so "cannot write there" is made with a regular file standing
// where a directory is expected.
// The same requirements confirmed again are no new format source: the steps' results
// stay. Other values start again from step 1.
TEST_F(ProfileFlow, TheSameValuesConfirmedAgainKeepTheResults) {
  // Whether the results stay depends on the values alone: the second answer differs only in
  // _remember and keeps step 1, while the third changes the font and goes back to step 0 with
  // another profile path.
  auto app = start();
  app->mirror_input_mode("manual");
  app->set_input_mode();
  ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"黑体","_remember":false})"));
  app->open_manual_dialog();
  ui.run_all();
  // Completing step 0 moves step_index to 1, which gives the later confirmations a result to keep
  // or to lose.
  app->on_step_done(0, "profile");
  ASSERT_EQ(app->dump()["step_index"], 1);
  const std::string path = app->manual_profile_path();

  ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"黑体","_remember":true})"));
  app->open_manual_dialog();
  ui.run_all();
  EXPECT_EQ(app->dump()["step_index"], 1) << "only the remember box changed";
  EXPECT_EQ(app->manual_profile_path(), path);
  EXPECT_TRUE(fs::exists(config()));

  ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"宋体","_remember":true})"));
  app->open_manual_dialog();
  ui.run_all();
  EXPECT_EQ(app->dump()["step_index"], 0) << "other requirements: step 1 again";
  EXPECT_NE(app->manual_profile_path(), path);
}

// First a profile is written normally, then its directory is swapped for a regular file. The
// second confirmation must report the failure and leave both profile paths as they were.
TEST_F(ProfileFlow, UnwritableTempKeepsTheEarlierProfile) {
  auto app = start(root / "tmp2");
  fs::create_directories(root / "tmp2");
  ui.manual_answers.push_back(confirmed(R"({"_remember":false})"));
  app->open_manual_dialog();
  ui.run_all();
  const std::string earlier = app->manual_profile_path();
  ASSERT_TRUE(fs::is_regular_file(earlier));
  // Renaming takes the earlier profile along, so from here on the remembered path is checked as a
  // string, not as an existing file.
  fs::rename(root / "tmp2", root / "tmp2_gone");
  std::ofstream(root / "tmp2") << "not a directory";
  ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"黑体","_remember":false})"));
  app->open_manual_dialog();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "构建失败");
  EXPECT_TRUE(ui.boxes[0].second.starts_with("手动格式画像生成失败：")) << ui.boxes[0].second;
  EXPECT_TRUE(app->messages().back().starts_with("[手动画像构建失败] "));
  EXPECT_EQ(app->manual_profile_path(), earlier);
  EXPECT_EQ(app->profile_path(), earlier);
  // A failed build posts nothing, so the card and the wizard get no update for a profile that was
  // not written.
  EXPECT_TRUE(ui.posted.empty());
  // The values are kept for the next opening all the same.
  EXPECT_EQ(app->dump()["manual_form_values"].dump(), R"({"1_zh_font":"黑体"})");
}

// The inner scope destroys the first window, so the second can know the values only from the file
// in the home directory.
TEST_F(ProfileFlow, RememberedValuesSurviveARestartUntilUnticked) {
  {
    auto app = start();
    ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"黑体","1_bold":true,"_remember":true})"));
    app->open_manual_dialog();
    ui.run_all();
  }
  const std::string saved = fileio::read_file(config());
  EXPECT_EQ(saved, R"({"values": {"1_zh_font": "黑体", "1_bold": true}, "remember": true})");

  auto app = start();
  EXPECT_EQ(app->input_mode(), "manual");
  EXPECT_EQ(ui.input_mode_var, "manual");
  EXPECT_TRUE(ui.card.manual_shown);
  EXPECT_EQ(ui.card.profile_info, "已填写手动格式");
  EXPECT_TRUE(ui.card.profile_shown);
  EXPECT_EQ(ui.card.manual.button, "重新填写格式 ›");
  EXPECT_EQ(ui.card.manual.status, "✓ 已填写手动格式（点此修改）");
  EXPECT_EQ(ui.view.next.caption, "① 使用手动格式");
  // A restored profile goes to this fixed name, unlike one confirmed in the dialog. Both profile
  // paths must point to it after the start.
  const std::string autoload = (root / "tmp" / "vyk_manual_profile_autoload.json").string();
  EXPECT_EQ(app->profile_path(), autoload);
  EXPECT_EQ(app->manual_profile_path(), autoload);
  EXPECT_TRUE(app->dump()["profile_confirmed"]);
  // The form key 1_zh_font becomes levels → 1 → zh_font in the profile, and 1_bold lands beside it
  // as a boolean.
  EXPECT_EQ(js::read_file(autoload)["levels"]["1"].dump(), R"({"zh_font":"黑体","bold":true})");

  // The dialog opens ticked with the remembered values; unticking removes the file.
  ui.manual_answers.push_back(confirmed(R"({"1_zh_font":"黑体","_remember":false})"));
  app->open_manual_dialog();
  EXPECT_TRUE(ui.manual_asked.back().second);
  EXPECT_EQ(ui.manual_asked.back().first.dump(), R"({"1_zh_font":"黑体","1_bold":true})");
  // Checked before run_all on purpose: the file is deleted during open_manual_dialog, not by a
  // posted call.
  EXPECT_FALSE(fs::exists(config()));
  ui.run_all();
  auto third = start();
  EXPECT_EQ(third->input_mode(), "template");
}

// All these files lead to template mode, but only some leave a message. Text that does not parse,
// an empty object and a directory are passed over silently; JSON that parses but has the wrong
// shape is logged.
TEST_F(ProfileFlow, UnusableRememberedFilesOpenInTemplateMode) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: a directory at the path
    bool logged;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF{\"values\": {}, \"remember\": true}", false},
      {"bad JSON", "{\"values\": ", false},
      {"not UTF-8", "{\"values\": {\"1_zh_font\": \"\xC0\"}}", false},
      {"empty object", "{}", false},
      {"a list", "[1]", true},
      {"values not a map", R"({"values": [1]})", true},
      {"a number in values", R"({"values": {"1_size": 12}})", true},
      {"a directory", "", false},
  };
  for (const Case& c : cases) {
    // remove_all is needed because the last case leaves a directory at this path, and each round
    // has to begin without the previous file.
    fs::remove_all(config());
    fs::create_directories(config().parent_path());
    if (c.bytes.empty()) fs::create_directory(config());
    else std::ofstream(config(), std::ios::binary) << c.bytes;
    auto app = start();
    EXPECT_EQ(app->input_mode(), "template") << c.name;
    EXPECT_FALSE(ui.card.manual_shown) << c.name;
    EXPECT_EQ(app->profile_path(), "") << c.name;
    const auto log = app->messages();
    const bool logged = !log.empty() && log.back().starts_with("[手动配置自动载入失败] ");
    EXPECT_EQ(logged, c.logged) << c.name;
    // An unusable file must be turned down before any profile is written, so the temporary
    // directory stays empty.
    EXPECT_TRUE(temp_files().empty()) << c.name;
  }
  // Deleting leaves a directory at the path alone.
  manual::delete_manual_config();
  EXPECT_TRUE(fs::is_directory(config()));
}

// An empty values map still counts as a filled form, in contrast to the object without a values
// key in the test above. The stored remember flag being false does not prevent the restore either.
TEST_F(ProfileFlow, EmptyValuesStillRestoreManualMode) {
  fs::create_directories(config().parent_path());
  std::ofstream(config()) << R"({"values": {}, "remember": false})";
  auto app = start();
  EXPECT_EQ(app->input_mode(), "manual");
  EXPECT_TRUE(app->dump()["manual_filled"]);
}

// The remembered values can be read but the profile cannot be written. The mode still switches to
// manual, yet the form does not count as filled and the button invites a first entry.
TEST_F(ProfileFlow, RestoreIntoAnUnwritableTempLeavesTheFormUnfilled) {
  fs::create_directories(config().parent_path());
  std::ofstream(config()) << R"({"values": {"1_zh_font": "黑体"}, "remember": true})";
  std::ofstream(root / "tmp_file") << "not a directory";
  auto app = start(root / "tmp_file");
  EXPECT_EQ(app->input_mode(), "manual");
  EXPECT_FALSE(app->dump()["manual_filled"]);
  EXPECT_EQ(ui.card.manual.button, "手动填写格式要求 ›");
  EXPECT_TRUE(app->messages().back().starts_with("[手动配置自动载入失败] "));
}

TEST_F(ProfileFlow, SaveFailureOnlyGoesToTheLog) {
  auto app = start();
  // Placed after start() so that only the save fails: with a regular file named .vyk, no settings
  // directory can exist there. The profile itself goes to the temporary directory and is still
  // built.
  std::ofstream(root / "home" / ".vyk") << "a file where the settings directory belongs";
  ui.manual_answers.push_back(confirmed(R"({"_remember":true})"));
  app->open_manual_dialog();
  const auto log = app->messages();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.front().starts_with("[手动配置保存失败] "));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(app->dump()["manual_filled"]);
}

// ---- confirmation before a check or fix -----------------------------------------

class Confirmation : public ProfileFlow {
 protected:
  // Runs the confirmation on a worker thread while this thread serves the posts.
  std::optional<std::string> confirm(App& app) {
    // Written only by the worker and read here only after join, so neither result nor error needs
    // a lock.
    std::optional<std::string> result;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      // An exception that leaves a thread's function ends the whole process, so it is carried over
      // and thrown again on the test's thread.
      try {
        result = app.confirm_profile_if_needed();
      } catch (...) {
        error = std::current_exception();
      }
      done = true;
    });
    // Joining at once could hang: the worker may be waiting for a posted dialog call that only
    // this thread runs. The short sleep keeps the loop from spinning while nothing is queued.
    while (!done) {
      if (!ui.run_one()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    // Picks up calls posted between the last poll and the end of the worker. Throwing comes after
    // join, because destroying a thread that is still joinable terminates the program.
    ui.run_all();
    if (error) std::rethrow_exception(error);
    return result;
  }
  std::string profile_file(const std::string& body) {
    const fs::path p = root / "tmp" / "vyk_profile_test.json";
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // the path is returned.
    std::ofstream(p) << body;
    return p.string();
  }
};

// The margin edit replaces the null page with a map and adds its twips: 2.5 / 2.54 × 1440 =
// 1417.3, cut to 1417. The font edit also records its origin under authority. The second call
// returns the same path without a dialog.
TEST_F(Confirmation, EditsAreWrittenOnceAndTheDialogIsNotShownAgain) {
  auto app = start();
  const std::string p = profile_file(R"({"levels": {"body": {"zh_font": "宋体"}}, "spec": {"page": null}})");
  app->set_profile_path(p);
  ui.confirm_answers.push_back({true, {{{"spec", "page", "top_cm"}, "2.5"}, {{"levels", "body", "zh_font"}, "黑体"}}});
  EXPECT_EQ(confirm(*app), p);
  EXPECT_EQ(ui.confirm_asked, 1);
  EXPECT_EQ(js::dump_line(js::read_file(p)),
            R"({"levels": {"body": {"zh_font": "黑体"}}, "spec": {"page": {"top_cm": "2.5", "top": "1417"}}, )"
            R"("authority": {"body": {"zh_font": "手动填写", "font": "手动填写"}}})");
  EXPECT_EQ(confirm(*app), p);
  EXPECT_EQ(ui.confirm_asked, 1);
}

TEST_F(Confirmation, ConfirmingWithoutEditsLeavesTheFileAlone) {
  auto app = start();
  // Written without a blank after the colon, unlike the JSON the program writes, so even a rewrite
  // with equal content would show up in the byte comparison.
  const std::string body = "{\"a\":1}";
  const std::string p = profile_file(body);
  app->set_profile_path(p);
  ui.confirm_answers.push_back({true, {}});
  EXPECT_EQ(confirm(*app), p);
  EXPECT_EQ(fileio::read_file(p), body);
  EXPECT_TRUE(app->dump()["profile_confirmed"]);
}

TEST_F(Confirmation, AbandoningUsesTheGenericRulesUntilATemplateIsChosen) {
  auto app = start();
  const std::string p = profile_file("{}");
  app->set_profile_path(p);
  // The answer carries an edit although it is not confirmed; the unchanged file shows that such
  // edits are dropped. The second call gives nullopt again without asking.
  ui.confirm_answers.push_back({false, {{{"levels", "body", "zh_font"}, "x"}}});
  EXPECT_EQ(confirm(*app), std::nullopt);
  EXPECT_TRUE(app->dump()["profile_abandoned"]);
  EXPECT_EQ(fileio::read_file(p), "{}");
  EXPECT_EQ(confirm(*app), std::nullopt);
  EXPECT_EQ(ui.confirm_asked, 1);
}

// A profile that does not parse cannot be shown for confirmation, so its path is returned as it
// is, no dialog opens and the confirmed flag stays false.
TEST_F(Confirmation, UnreadableProfileIsUsedUnconfirmed) {
  auto app = start();
  const std::string p = profile_file("{not json");
  app->set_profile_path(p);
  EXPECT_EQ(confirm(*app), p);
  EXPECT_EQ(ui.confirm_asked, 0);
  EXPECT_FALSE(app->dump()["profile_confirmed"]);
}

// A name at the length limit leaves no room for the temporary file beside it, so the
// rewrite fails whoever runs the test.
TEST_F(Confirmation, AFailedRewriteEndsTheStepAndAsksAgain) {
  auto app = start();
  // 250 letters plus the five of .json make a name of 255 bytes, so the file itself can be created
  // but a longer name beside it cannot.
  const fs::path p = root / "tmp" / (std::string(250, 'p') + ".json");
  std::ofstream(p) << "{}";
  app->set_profile_path(p.string());
  ui.confirm_answers.push_back({true, {{{"levels", "body", "zh_font"}, "黑体"}}});
  EXPECT_THROW(confirm(*app), std::exception);
  EXPECT_FALSE(app->dump()["profile_confirmed"]);
  EXPECT_FALSE(app->dump()["profile_abandoned"]);
  EXPECT_EQ(fileio::read_file(p), "{}");
  // Because the failure left the profile neither confirmed nor abandoned, the dialog comes a
  // second time. This answer has no edits, so nothing is rewritten and the step succeeds.
  ui.confirm_answers.push_back({true, {}});
  EXPECT_EQ(confirm(*app), p.string());
  EXPECT_EQ(ui.confirm_asked, 2);
}

TEST_F(Confirmation, AFilledManualProfileNeedsNoDialog) {
  auto app = start();
  ui.manual_answers.push_back(confirmed(R"({"_remember":false})"));
  app->mirror_input_mode("manual");
  app->open_manual_dialog();
  ui.run_all();
  // Points profile_path at another file, so the result can match only if manual mode goes by
  // manual_profile_path.
  app->set_profile_path(profile_file("{}"));  // not the one a manual step uses
  EXPECT_EQ(confirm(*app), app->manual_profile_path());
  EXPECT_EQ(ui.confirm_asked, 0);
}

}  // namespace
