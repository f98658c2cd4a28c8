// The main window's logic with a recording toolkit: pickers, the format-source switch,
// the profile box and step outcomes, without a display.
#include "gui/model/app.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "no_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace gui;

// Drives App through its public calls and checks what it draws, with no window. A test queues
// picker answers in FakeUi and calls App, which asks for a file and hands finished views to the
// apply_ methods; FakeUi keeps the latest view and counts the wizard and card draws, so a test can
// also prove that nothing was redrawn. Posted closures wait until run_posted. AppTest supplies a
// fresh App for each of its tests, while the picker test builds its own around ProbingEngine,
// which can report a chosen fault.
class FakeUi : public Ui {
 public:
  std::deque<std::string> answers;  // for ask_open_file; "" = cancel
  std::vector<std::string> asked;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::function<void()>> posted;
  int wizard_draws = 0, card_draws = 0;
  wizard::View last_view{};
  wizard::BarView last_bar;
  wizard::StatusText last_status;
  CardView card;
  bool three_line = true;

  void post(std::function<void()> fn) override { posted.push_back(std::move(fn)); }
  void run_posted() {
    // The queue is moved out first, so a closure that posts again adds to an empty queue for the
    // next call instead of changing the vector being walked.
    auto now = std::move(posted);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    posted.clear();
    for (auto& fn : now) fn();
  }
  void show_box(BoxIcon, std::string_view title, std::string_view message) override {
    boxes.emplace_back(title, message);
  }
  std::vector<OpenDialog> open_dialogs;
  std::string ask_open_file(const OpenDialog& d) override {
    asked.emplace_back(d.title);
    open_dialogs.push_back(d);
    // With no answers left the picker acts as cancelled, so an unexpected extra question yields ""
    // rather than reading an empty deque.
    std::string a = answers.empty() ? "" : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void apply_wizard(const wizard::View& v) override { ++wizard_draws, last_view = v; }
  void apply_bar(const wizard::BarView& v) override { last_bar = v; }
  void apply_status(const wizard::StatusText& s) override { last_status = s; }
  void apply_card(const CardView& v) override { ++card_draws, card = v; }
  void set_three_line(bool on) override { three_line = on; }
};

using fakes::NoEngine;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    dir = fs::temp_directory_path() / ("vyk_app_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Tests start from a finished window: step 1 of 3, no profile and no manual form.
    app.finish_build();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string profile_file(const std::string& body) {
    const fs::path p = dir / "profile.json";
    // The stream is a temporary, so the text is flushed and closed before App gets the path. A
    // second call in a test overwrites the same file.
    std::ofstream(p) << body;
    return p.string();
  }

  fs::path dir;
  FakeUi ui;
  NoEngine engine;
  // Declared after ui and engine, which it uses, so it is built last and destroyed first. The
  // third AppEnv text is the support hint that some error boxes end with.
  App app{ui, engine, AppEnv{"/tmp", "1.3.170", "\n\n遇到问题？看帮助或关注公众号【客服】留言。"}};
};

TEST_F(AppTest, TheFreshWindowDrawsTheFirstStep) {
  EXPECT_EQ(ui.last_view.counter, "1 / 3");
  // The first step's caption follows the format source: this one without a template, another once
  // a template is picked, a third in manual mode.
  EXPECT_EQ(ui.last_view.next.caption, "① 按通用规范继续");
  EXPECT_EQ(ui.last_view.back.state, "disabled");
  EXPECT_EQ(ui.last_bar.left, "就绪 · Varnel v1.3.170 · 本机处理");
  EXPECT_FALSE(ui.card.profile_shown);
  EXPECT_FALSE(ui.card.manual_shown);
  EXPECT_EQ(ui.card.manual.button, "手动填写格式要求 ›");
}

TEST_F(AppTest, ThesisPickKeepsThePathAsReturnedAndDoesNotRedrawTheWizard) {
  // Spaces, brackets and a dollar sign mean something to Tcl; the path and the name shown must
  // keep them literally.
  const std::string path = "/home/u/my draft [v2] $HOME 论文.docx";
  ui.answers = {path};
  const int draws = ui.wizard_draws;
  app.pick_input();
  EXPECT_EQ(ui.asked.back(), "选择待处理论文");
  EXPECT_EQ(app.thesis_path(), path);
  EXPECT_EQ(ui.card.thesis.name, "my draft [v2] $HOME 论文.docx");
  EXPECT_EQ(ui.card.thesis.name_fg, "#222222");
  EXPECT_EQ(ui.card.thesis.dot, "✓");
  EXPECT_EQ(ui.card.thesis.dot_fg, "#5f7d5c");
  EXPECT_EQ(ui.card.thesis.label, "论文已选择");
  EXPECT_EQ(ui.wizard_draws, draws);
}

TEST_F(AppTest, CancellingEitherPickerChangesNothing) {
  // Picks a template first, so that the cancels have a state to damage; dump then compares the
  // model as a whole. The two empty answers below serve one picker each.
  ui.answers = {"/a/t.docx"};
  app.pick_template();
  const Json before = app.dump();
  const int draws = ui.wizard_draws, cards = ui.card_draws;
  ui.answers = {"", ""};
  app.pick_input();
  app.pick_template();
  EXPECT_EQ(app.dump(), before);
  EXPECT_EQ(ui.wizard_draws, draws);
  EXPECT_EQ(ui.card_draws, cards);
}

TEST_F(AppTest, AnotherTemplateDropsTheEarlierProfileTheSameOneKeepsIt) {
  ui.answers = {"/a/school1.docx"};
  app.pick_template();
  EXPECT_EQ(ui.last_view.next.caption, "① 提取模板要求");
  app.set_profile_path(profile_file(R"({"tables": {"threeLine": true}})"));
  app.update_profile_box();
  ASSERT_TRUE(ui.card.profile_shown);
  EXPECT_EQ(ui.card.profile_info, "已载入模板格式");

  // Picking the identical path keeps the profile and its box but resets profile_confirmed, so
  // keeping a profile is not the same as accepting it.
  ui.answers = {"/a/school1.docx"};
  app.pick_template();
  EXPECT_TRUE(ui.card.profile_shown) << "the same template keeps its profile";
  EXPECT_FALSE(app.profile_path().empty());
  EXPECT_EQ(app.dump()["profile_confirmed"], false) << "but asks for confirmation again";

  ui.answers = {"/a/school2.docx"};
  app.pick_template();
  EXPECT_FALSE(ui.card.profile_shown);
  EXPECT_EQ(app.profile_path(), "");
  EXPECT_EQ(app.template_path(), "/a/school2.docx");
}

TEST_F(AppTest, SwitchingTheFormatSource) {
  // Going from no template to a first one also counts as a change, so this profile is lost at the
  // pick and has to be set again afterwards.
  app.set_profile_path(profile_file("{}"));
  app.update_profile_box();
  ui.answers = {"/a/t.docx"};
  app.pick_template();  // another template: drops the profile
  app.set_profile_path(profile_file("{}"));
  app.update_profile_box();

  // Two calls in this order: mirror_input_mode takes over the chosen value, then set_input_mode
  // acts on it.
  app.mirror_input_mode("manual");
  app.set_input_mode();
  EXPECT_TRUE(ui.card.manual_shown);
  EXPECT_TRUE(ui.card.profile_shown) << "a loaded template profile stays in manual mode";
  EXPECT_EQ(app.template_path(), "/a/t.docx");
  EXPECT_EQ(ui.card.tpl.label, "模板已选择");
  EXPECT_EQ(ui.last_view.next.caption, "① 填写格式要求");

  app.mirror_input_mode("template");
  app.set_input_mode();
  EXPECT_FALSE(ui.card.manual_shown);
  // The switch is not symmetric: entering manual mode kept the profile, returning to template mode
  // drops it, and the first step offers extraction again.
  EXPECT_EQ(app.profile_path(), "");
  EXPECT_FALSE(ui.card.profile_shown) << "the box never claims the profile the switch emptied";
  EXPECT_EQ(ui.card.manual.button, "手动填写格式要求 ›");
  EXPECT_EQ(ui.card.manual.status, "");
  EXPECT_EQ(ui.last_view.next.caption, "① 提取模板要求");
}

TEST_F(AppTest, ClearingTheProfileHidesTheBoxAndRestoresTheThreeLineDefault) {
  app.set_profile_path(profile_file(R"({"tables": {"threeLine": false}})"));
  app.update_profile_box();
  EXPECT_FALSE(ui.three_line) << "the profile's choice";
  app.clear_profile();
  EXPECT_FALSE(ui.card.profile_shown);
  EXPECT_TRUE(ui.three_line) << "no profile: ticked";

  app.set_profile_path(profile_file(R"({"tables": {"threeLine": false}})"));
  // The toggle call is what marks the value as the user's own. Without it, update_profile_box
  // would apply the profile's false, as it did above.
  app.mirror_three_line(true);
  app.on_three_line_toggle();
  app.update_profile_box();
  EXPECT_TRUE(ui.three_line) << "a click by the user wins over the profile";
}

TEST_F(AppTest, AnUnreadableProfileLeavesTheThreeLineDefaultOn) {
  app.set_profile_path(profile_file("{not json"));
  app.update_profile_box();
  EXPECT_TRUE(ui.three_line);
  EXPECT_TRUE(ui.card.profile_shown) << "the box reports a file, not its content";
  ASSERT_FALSE(app.messages().empty());
  EXPECT_TRUE(app.messages().back().starts_with("[三线表默认读取失败] "));
}

TEST_F(AppTest, StepOutcomesRedrawThenReport) {
  // Step indexes count from 0 and the counter from 1, so finishing step 0 shows "2 / 3".
  app.on_step_done(0, "profile");
  ui.run_posted();
  EXPECT_EQ(ui.last_view.counter, "2 / 3");
  EXPECT_EQ(ui.last_status.text, "已完成");
  EXPECT_EQ(ui.last_bar.left, "已完成");

  app.on_step_error(1, "check", "无法打开 [x]");
  ui.run_posted();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (std::pair<std::string, std::string>{"处理出错", "无法打开 [x]"}));
  EXPECT_EQ(ui.last_view.steps[1].text, "✕");
  EXPECT_EQ(ui.last_status.colour, "#a0402f");

  app.on_step_done(1, "check");
  // A failure in the fix step has its own title, and for an unrecognised error the box ends with
  // the support hint from AppEnv.
  app.on_step_error(2, "fix", "坏");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].first, "一键修正失败");
  EXPECT_TRUE(ui.boxes[1].second.ends_with("留言。"));

  app.on_step_done(2, "fix");
  EXPECT_EQ(ui.last_view.next.caption, "保存修正后论文");
  EXPECT_EQ(ui.last_view.back.state, "normal");
  // Going back from the finished state leads to the fix step itself, index 2, not to the check
  // before it.
  app.go_prev();
  EXPECT_EQ(ui.last_view.next.caption, "一键修正");
  EXPECT_EQ(app.dump()["step_index"], 2);
}

TEST_F(AppTest, ResetPutsTheCardBackAndKeepsTheFormatSource) {
  // One answer per picker, used in call order: the thesis, then the template.
  ui.answers = {"/a/thesis.docx", "/a/t.docx"};
  app.pick_input();
  app.pick_template();
  app.mirror_input_mode("manual");
  app.set_input_mode();
  app.reset_wizard();
  EXPECT_EQ(app.thesis_path(), "");
  EXPECT_EQ(app.template_path(), "");
  EXPECT_EQ(app.input_mode(), "manual");
  EXPECT_TRUE(ui.card.manual_shown);
  EXPECT_EQ(ui.card.thesis.label, "未选择论文");
  EXPECT_EQ(ui.card.tpl.dot, "○");
  EXPECT_EQ(ui.last_view.counter, "1 / 3");
}

}  // namespace

namespace {

// An engine whose first look at a picked document finds what `fault` says.
class ProbingEngine : public fakes::NoEngine {
 public:
  // Empty means that the document can be read; otherwise it is the error text that App turns into
  // a message.
  std::string fault;
  std::vector<std::string> probed;
  std::string probe_document(const std::string& path) noexcept override {
    probed.push_back(path);
    return fault;
  }
};

// Each picker offers the types the program reads (a template also .dotx and .dot) and
// takes only what it can open; a refusal says what is wrong and changes nothing.
TEST(Pickers, OfferWhatTheProgramReadsAndRefuseTheRestInChinese) {
  FakeUi ui;
  ProbingEngine engine;
  App app{ui, engine, AppEnv{"/tmp", "1.3.170", ""}};
  app.finish_build();

  ui.answers = {"/a/论文.docx", "/a/模板.dotx"};
  app.pick_input();
  app.pick_template();
  ASSERT_EQ(ui.open_dialogs.size(), 2u);
  EXPECT_EQ(ui.open_dialogs[0].type_name, "Word 文档");
  EXPECT_EQ(ui.open_dialogs[0].type_patterns, "*.docx *.doc *.wps");
  EXPECT_EQ(ui.open_dialogs[1].type_name, "Word 文档或模板");
  EXPECT_EQ(ui.open_dialogs[1].type_patterns, "*.docx *.dotx *.doc *.dot *.wps");
  EXPECT_EQ(app.template_path(), "/a/模板.dotx");
  // One probe per pick, with the path exactly as the picker returned it.
  EXPECT_EQ(engine.probed, (std::vector<std::string>{"/a/论文.docx", "/a/模板.dotx"}));
  EXPECT_TRUE(ui.boxes.empty());

  // The .txt row has no engine fault, so its file type alone gets it refused. The other rows are
  // told apart by the wording of the fault, and a wording that is not recognised is quoted in the
  // box.
  const struct {
    const char* name;
    const char* path;
    const char* fault;
    const char* says;
  } CASES[] = {
      {"a text file", "/b/论文.txt", "", "「论文.txt」不是 Word 文档"},
      {"a truncated package", "/b/论文.docx", "damaged central directory in /b/论文.docx", "论文「论文.docx」已损坏或不完整"},
      {"no package at all", "/b/论文.docx", "not a ZIP package: /b/论文.docx", "论文「论文.docx」不是有效的 .docx 文件"},
      {"an unknown failure", "/b/论文.docx", "std::bad_alloc", "论文「论文.docx」无法读取。\n\n错误信息：\nstd::bad_alloc"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    engine.fault = c.fault;
    ui.answers = {c.path};
    app.pick_input();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, "无法使用此文件");
    // rfind from position 0 tests for a prefix, as the message may go on after the quoted part.
    EXPECT_EQ(ui.boxes[0].second.rfind(c.says, 0), 0u) << ui.boxes[0].second;
    // The same App serves all rows, so the first pick must survive each refusal. Only the
    // directory tells the files apart in the .docx rows, which is why the full path is compared.
    EXPECT_EQ(app.thesis_path(), "/a/论文.docx") << "the earlier thesis stays chosen";
    EXPECT_EQ(ui.card.thesis.name, "论文.docx");
  }
}

// A step that fails on a document says what is wrong with which file, and that retrying
// the same file is no help.
TEST_F(AppTest, AStepFailingOnADocumentSaysWhatToDo) {
  ui.answers = {"/a/论文.docx", "/a/模板.docx"};
  app.pick_input();
  app.pick_template();
  // The box names the file by its role and base name: the template here, the thesis for the fix
  // error below, where the path sits in the middle of the text.
  app.on_step_error(0, "profile", "not a ZIP package: /a/模板.docx");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "处理出错");
  EXPECT_EQ(ui.boxes[0].second.rfind("学校模板「模板.docx」不是有效的 .docx 文件", 0), 0u) << ui.boxes[0].second;
  EXPECT_EQ(ui.last_bar.right, "请按提示处理文件后重试");
  app.on_step_done(0, "profile");
  app.on_step_done(1, "check");
  app.on_step_error(2, "fix", "damaged entry /a/论文.docx (word/document.xml)");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].first, "一键修正失败");
  EXPECT_EQ(ui.boxes[1].second.rfind("论文「论文.docx」已损坏或不完整", 0), 0u);
  // The fixture's support hint contains this word, so its absence shows that the hint was left out
  // for a document fault.
  EXPECT_EQ(ui.boxes[1].second.find("客服"), std::string::npos) << "no log to send, no support to call";
}

}  // namespace
