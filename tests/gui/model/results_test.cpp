// Where the desktop's results go: the check report's saving, the fix export, the result
// dialogs, the update offer and the shortcut, with a recording toolkit, a recording
// launcher and real files in a scratch directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/common/fileio.h"
#include "core/common/tempdir.h"
#include "gui/model/app.h"
#include "gui/model/results.h"
#include "gui/texts.h"
#include "no_engine.h"
#include "../../support/recording_launcher.h"

namespace {

namespace fs = std::filesystem;
using namespace gui;

// Stands in for the help hint an App appends to its failure boxes. It opens with two line breaks,
// so a box text can be split by checking that it ends with HINT and is longer than it.
const std::string HINT = "\n\n遇到问题？看帮助或关注公众号【客服】留言。";

// A toolkit with no windows. Tests fill the answer queues before calling the App, and each dialog
// pops one answer, records what it was asked and returns at once. With an empty queue a dialog
// behaves as dismissed: an empty path, "no", or no modal choice. Many tests rely on that to cancel
// the dialog that comes back after a refusal.
class RecordingUi : public Ui {
 public:
  // Answers are used from the front. Tests assign a whole new deque rather than appending, which
  // also throws away answers an earlier step left unused.
  std::deque<std::string> open_answers, save_answers;
  std::deque<bool> yes_no_answers;
  std::deque<std::optional<std::string>> modal_answers;
  std::vector<SaveDialog> save_dialogs;
  std::vector<std::pair<std::string, std::string>> boxes, questions, modals;
  // Work the App hands over for later. Nothing here runs by itself, so a test must call
  // run_posted() before it reads what such work changes, such as last_status.
  std::vector<std::function<void()>> posted;
  wizard::StatusText last_status;
  ResultView panel;
  // The last wizard view applied. AskingUi reads it from inside a save dialog to see how the
  // buttons look at that moment.
  wizard::View view{};

  void post(std::function<void()> fn) override { posted.push_back(std::move(fn)); }
  // The queue is moved out before the loop, because a function may post again. Such new work lands
  // in the emptied queue and waits for the next call, instead of growing the vector while it is
  // being walked.
  void run_posted() {
    auto now = std::move(posted);
    posted.clear();
    for (auto& fn : now) fn();
  }
  void show_box(BoxIcon, std::string_view title, std::string_view message) override { boxes.emplace_back(title, message); }
  std::string ask_open_file(const OpenDialog&) override { return take(open_answers, std::string()); }
  void apply_wizard(const wizard::View& v) override { view = v; }
  void apply_results(const ResultView& v) override { panel = v; }
  void apply_bar(const wizard::BarView&) override {}
  void apply_status(const wizard::StatusText& s) override { last_status = s; }
  void apply_card(const CardView&) override {}
  void set_three_line(bool) override {}
  // The dialog is recorded before the answer is taken, so a cancelled dialog counts too. Tests use
  // save_dialogs.size() == 2 to show that a refusal led back to the dialog.
  std::string ask_save_file(const SaveDialog& d) override {
    save_dialogs.push_back(d);
    return take(save_answers, std::string());
  }
  bool ask_yes_no(std::string_view title, std::string_view message) override {
    questions.emplace_back(title, message);
    return take(yes_no_answers, false);
  }
  // The answer is a button's key, such as "open" or "ok"; nullopt stands for a dialog closed
  // without pressing a button. The labels are not recorded, just checked to be two in number.
  std::optional<std::string> modal(std::string_view title, std::string_view text,
                                   const std::vector<ModalButton>& buttons) override {
    modals.emplace_back(title, text);
    EXPECT_EQ(buttons.size(), 2u);
    return take(modal_answers, std::optional<std::string>());
  }

 private:
  // T is deduced from both arguments and they must agree, which is why callers spell out
  // std::string() or std::optional<std::string>() instead of passing "" or std::nullopt.
  template <class T>
  static T take(std::deque<T>& q, T none) {
    if (q.empty()) return none;
    T v = q.front();
    q.pop_front();
    return v;
  }
};

// md_to_docx writes the Markdown itself, through a temporary file as the real one does.
class WritingEngine : public fakes::NoEngine {
  // Since the Markdown lands in the target unchanged, a test can compare the saved "docx" directly
  // with the report text it passed in.
  void md_to_docx(const std::string& markdown, const std::string& out) override { fileio::write_file_atomic(out, markdown); }
};

std::string read(const fs::path& p) { return fileio::read_file(p); }
// The stream creates or truncates the file but makes no folders, so the parent must exist first.
// The temporary closes at the end of the statement, so the bytes can be read back right after it.
void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Each test gets its own scratch tree and an App that has finished building and has 张三.docx chosen
// as the thesis. The App's temporary directory is tmp inside that tree, so work directories made
// there can be checked and are removed with the tree.
class Results : public ::testing::Test {
 protected:
  // The order matters: the docs folder has to exist before the thesis is written, and the thesis
  // before pick_input() takes its path. The last call drains what building and picking posted, so
  // later checks see the test's own work.
  void SetUp() override {
    app.set_launcher(launcher);
    app.finish_build();
    fs::create_directories(docs);
    write(thesis, "THESIS BYTES");
    ui.open_answers = {thesis.string()};
    app.pick_input();
    ui.run_posted();
  }
  void TearDown() override { fs::remove_all(root); }

  // A fix work directory as a fix leaves it, recorded in the window.
  fs::path make_fix_result(bool with_check = true, bool with_changes = true, std::vector<ReadFile> inputs = {},
                           Rules rules = Rules::Template) {
    // mkdtemp needs a writable name ending in XXXXXX and replaces those letters in place, so the
    // path is built after the call. The vyk_fix_ prefix and the tmp parent matter as well:
    // remove_fix_work_dir() leaves other directories alone.
    std::string tmpl = (tmp / "vyk_fix_XXXXXX").string();
    EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path work(tmpl);
    FixOut out;
    out.work_dir = work.string();
    out.fixed = (work / "张三_已修正.docx").string();
    write(out.fixed, "FIXED");
    // Assigning to the optional yields the optional itself, and the star gives the path just
    // stored, so one statement records the report and writes it. When the flag is false the field
    // stays empty, which is how a fix without that report looks.
    if (with_check) write(*(out.check_report = (work / "张三_检查报告.docx").string()), "CHECK");
    if (with_changes) write(*(out.change_report = (work / "张三_修改报告.docx").string()), "CHANGES");
    out.inputs = std::move(inputs);
    out.rules = rules;
    // The App takes over the directory here. Recording another result removes the previous one's
    // directory, so a test that calls this helper twice can use just the later path.
    app.set_fix_out(out);
    return work;
  }

  // Members are initialised in the order they are declared. root must come before the paths built
  // from it, and ui, engine and tmp before app, whose initialiser uses them.
  fs::path root = fileio::make_temp_dir("vyk_results_test_");
  // The comma expression creates the directory first and then yields its path, so the directory is
  // there before app is constructed with it.
  fs::path tmp = (fs::create_directories(root / "tmp"), root / "tmp");
  fs::path docs = root / "论文";
  fs::path thesis = docs / "张三.docx";
  fs::path out = (fs::create_directories(root / "out"), root / "out");
  RecordingUi ui;
  RecordingLauncher launcher;
  WritingEngine engine;
  // The version is the one the update offer quotes as current, and vyk.test is the host whose
  // download pages may be opened.
  App app{ui, engine, AppEnv{tmp.string(), "1.3.170", HINT, "vyk.test"}};
};

// The path is trimmed first, then split into folder and stem, and the suffix joins the stem. So
// "/a/b.v2.docx" with "_已修正.docx" gives "b.v2_已修正.docx" in "/a". A path of nothing but spaces
// counts as empty and takes the fallback name with no folder. The ideographic space U+3000 is
// trimmed like an ordinary one.
TEST(SaveProposal, NameAndFolderComeFromTheTrimmedThesisPath) {
  const struct {
    const char* name;
    const char* thesis;
    const char* fallback;
    const char* suffix;
    SaveProposal want;
  } CASES[] = {
      {"report of a thesis in a folder", "/论文/张三.docx", "report", "_格式检查报告.docx", {"张三_格式检查报告.docx", "/论文"}},
      {"empty path: the report fallback", "", "report", "_格式检查报告.docx", {"report_格式检查报告.docx", ""}},
      {"export of an empty path", "  ", "论文", "_已修正.docx", {"论文_已修正.docx", ""}},
      {"surrounding spaces trimmed", " \u3000/a/张三.docx\n", "论文", "_已修正.docx", {"张三_已修正.docx", "/a"}},
      {"only the last extension goes", "/a/b.v2.docx", "论文", "_已修正.docx", {"b.v2_已修正.docx", "/a"}},
      {"no folder part", "张三.doc", "论文", "_已修正.docx", {"张三_已修正.docx", ""}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(save_proposal(c.thesis, c.fallback, c.suffix), c.want);
  }
}

// The target does not exist yet, so one dialog answer is enough and no replace question comes up.
// The "open" answer to the result dialog is what makes the launcher receive the folder, not the
// file.
TEST_F(Results, SavingTheReportProposesItsNameWritesItAndOffersItsFolder) {
  const fs::path target = docs / "张三_格式检查报告_学校模板.docx";
  ui.save_answers = {target.string()};
  ui.modal_answers = {std::string("open")};
  app.save_check_report("# 报告\n", 1, {}, Rules::Template);

  ASSERT_EQ(ui.save_dialogs.size(), 1u);
  const SaveDialog& d = ui.save_dialogs[0];
  EXPECT_EQ(d.title, "选择检查报告保存位置");
  EXPECT_EQ(d.initial_file, "张三_格式检查报告_学校模板.docx");
  EXPECT_EQ(d.initial_dir, docs.string());
  EXPECT_EQ(d.default_ext, ".docx");
  EXPECT_EQ(d.type_name, "Word 文档");
  EXPECT_EQ(d.type_pattern, "*.docx");
  EXPECT_EQ(read(target), "# 报告\n");
  EXPECT_TRUE(ui.questions.empty()) << "nothing was there to replace";
  // Saving the report also completes the check step: the wizard moves on from step 1 to step 2.
  EXPECT_EQ(app.wizard_state().step_index, 2);
  ASSERT_EQ(ui.modals.size(), 1u);
  EXPECT_EQ(ui.modals[0].first, "格式检查完成");
  EXPECT_EQ(ui.modals[0].second, "检查报告已保存至：\n" + target.string() + "\n\n如需按学校要求修正论文，请继续第③步。");
  EXPECT_EQ(launcher.opened, std::vector<std::string>{docs.string()});
}

// A report made by the generic rules never takes the name of one made by the school's.
TEST_F(Results, TheProposedNamesSayWhichRulesMadeTheResult) {
  const struct {
    Rules rules;
    const char* report;
    const char* fixed;
    const char* then;
  } CASES[] = {
      {Rules::Template, "张三_格式检查报告_学校模板.docx", "张三_已修正_学校模板.docx", "如需按学校要求修正论文"},
      {Rules::Manual, "张三_格式检查报告_手动格式.docx", "张三_已修正_手动格式.docx", "如需按手动格式修正论文"},
      {Rules::Generic, "张三_格式检查报告_通用规范.docx", "张三_已修正_通用规范.docx", "如需按通用规范修正论文"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.report);
    // Both lists are emptied so that in each round dialog 0 belongs to the report and dialog 1 to
    // the export.
    ui.save_dialogs.clear();
    ui.modals.clear();
    // The report is really saved, since its result dialog carries the sentence to check, while the
    // export further down is cancelled with an empty path because just its proposed name matters.
    // The file names differ from case to case, so no replace question gets in the way.
    ui.save_answers = {(out / c.report).string()};
    app.save_check_report("r", 1, {}, c.rules);
    make_fix_result(true, true, {}, c.rules);
    ui.save_answers = {""};
    app.export_fix();
    ASSERT_EQ(ui.save_dialogs.size(), 2u);
    EXPECT_EQ(ui.save_dialogs[0].initial_file, c.report);
    EXPECT_EQ(ui.save_dialogs[1].initial_file, c.fixed);
    ASSERT_FALSE(ui.modals.empty());
    EXPECT_NE(ui.modals[0].second.find(c.then), std::string::npos) << ui.modals[0].second;
  }
}

// The program's own question, before anything is replaced, names the file and its folder;
// "no" goes back to the dialog, "yes" replaces the file.
TEST_F(Results, SavingOverAFileAsksTheProgramsOwnQuestionFirst) {
  const fs::path target = docs / "张三_格式检查报告_学校模板.docx";
  write(target, "EARLIER");
  ui.save_answers = {target.string()};
  // One "no" and no second path: the dialog comes back, finds the queue empty and counts as
  // cancelled. The report stays held in the App, which lets save_held_report() below write it
  // without another check.
  ui.yes_no_answers = {false};
  app.save_check_report("second", 1, {}, Rules::Template);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].first, "文件已存在");
  EXPECT_EQ(ui.questions[0].second, "以下文件已存在，保存将覆盖它：\n· 张三_格式检查报告_学校模板.docx\n\n所在位置：" +
                                        docs.string() + "\n\n确定覆盖吗？");
  EXPECT_EQ(ui.save_dialogs.size(), 2u) << "declining goes back to the dialog";
  EXPECT_EQ(read(target), "EARLIER");
  EXPECT_TRUE(ui.modals.empty()) << "no result dialog for a report not saved";

  ui.save_answers = {target.string()};
  ui.yes_no_answers = {true};
  app.save_held_report();
  EXPECT_EQ(read(target), "second") << "yes replaces the earlier report";
  EXPECT_EQ(app.dump()["report_saved_to"], target.string());
}

// A cancelled save keeps the result: the window says it is not saved, shows what the check
// found and offers to save it later.
TEST_F(Results, ACancelledSaveKeepsTheReportToSaveLater) {
  // The summary lines are in the form issue_counts() reads: 12 findings in all, of which 3 high, 5
  // medium and 4 low. The panel line below is built from these four numbers.
  const std::string report =
      "# 论文格式校验报告：张三.docx\n\n- 正文段落：**120** ｜ 可选表格：**3** ｜ 图片：**2** ｜ 检出问题：**12**\n"
      "- 严重程度分布：🔴高危 **3** · 🟡中危 **5** · 🟢低危 **4**\n";
  // No save answer is queued, so the dialog is cancelled.
  app.save_check_report(report, 1, {}, Rules::Template);
  const auto log = app.messages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "客户未选择保存位置，检查报告未落盘");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.modals.empty());
  EXPECT_EQ(app.wizard_state().step_index, 2);
  // The status line arrives through post(), so it is read after the posted work has run.
  ui.run_posted();
  EXPECT_EQ(ui.last_status.text, "检查完成，报告尚未保存");
  EXPECT_EQ(ui.panel.lines, (std::vector<PanelLine>{{"格式检查（学校模板）：问题 12 项（高 3 · 中 5 · 低 4）", "#222222"},
                                                    {"报告尚未保存", "#7a4e0e"}}));
  EXPECT_EQ(ui.panel.save_caption, "保存报告…");
  EXPECT_TRUE(ui.panel.save_enabled);
  EXPECT_EQ(ui.view.next.state, "normal") << "no dialog is open any more";

  const fs::path target = docs / "later.docx";
  ui.save_answers = {target.string()};
  app.save_held_report();
  EXPECT_EQ(read(target), report);
  ASSERT_EQ(ui.modals.size(), 1u);
  // The tip holds the full path while the text shows just the file name. The panel is already up
  // to date here, before run_posted() is called.
  EXPECT_EQ(ui.panel.lines[1], (PanelLine{"报告已保存：later.docx", "#5f7d5c", target.string()}));
  EXPECT_EQ(ui.panel.save_caption, "另存报告…");
  // The status line no longer says the report waits unsaved.
  ui.run_posted();
  EXPECT_EQ(ui.last_status.text, "检查完成，报告已保存");
  EXPECT_EQ(ui.last_status.colour, "#5f7d5c");
  // The panel leads back to the folder the report went to.
  app.open_output_folder();
  EXPECT_EQ(launcher.opened, std::vector<std::string>{docs.string()});
}

// While the save dialog is open the wizard's buttons look as off as they are.
TEST_F(Results, TheWizardButtonsAreOffWhileASaveDialogIsOpen) {
  // Looks at the wizard from inside the dialog call, the one moment when the buttons should be
  // off. A check after save_check_report() returns would be too late, as they are on again by
  // then.
  class AskingUi : public RecordingUi {
   public:
    std::vector<std::string> next_states;
    std::string ask_save_file(const SaveDialog& d) override {
      next_states.push_back(view.next.state + "/" + view.back.state);
      return RecordingUi::ask_save_file(d);
    }
  } asking;
  // The fixture's app is bound to the plain ui, so this test needs its own App. It has to be built
  // and have step 0 done before the check's result can arrive.
  App other{asking, engine, AppEnv{tmp.string(), "1.3.170", HINT, "vyk.test"}};
  other.finish_build();
  other.on_step_done(0, "profile");
  other.save_check_report("r", 1);
  EXPECT_EQ(asking.next_states, std::vector<std::string>{"disabled/disabled"});
  EXPECT_EQ(asking.view.next.state, "normal");
}

// A target that is the thesis is refused naming it, and the dialog comes back; a write
// that fails says so in the "保存失败" box.
TEST_F(Results, TheThesisItselfAndAFailedWriteAreRefused) {
  // The second case goes through sub and back up. The folder must exist for that path to lead to
  // the thesis, and the test then shows that the target is compared as a file, not as a string.
  fs::create_directories(docs / "sub");
  const struct {
    const char* name;
    std::string target;
    const char* title;
    const char* text;  // "" : the failure's own text follows a Chinese sentence
  } CASES[] = {
      {"the thesis", thesis.string(), "不能保存到这里", "「张三.docx」是原论文文件，保存会把它覆盖。\n\n请换一个文件名或保存位置。"},
      {"the thesis through another path", (docs / "sub" / ".." / "张三.docx").string(), "不能保存到这里",
       "「张三.docx」是原论文文件，保存会把它覆盖。\n\n请换一个文件名或保存位置。"},
      {"a folder that does not exist", (root / "missing" / "r.docx").string(), "保存失败", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    ui.save_dialogs.clear();
    // A single answer: after a refusal the second dialog gets an empty path and cancels without a
    // box of its own, so exactly one box is expected in every case.
    ui.save_answers = {c.target};
    app.save_check_report("REPORT", 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].first, c.title);
    if (*c.text) {
      EXPECT_EQ(ui.boxes[0].second, c.text);
      EXPECT_EQ(ui.save_dialogs.size(), 2u) << "the refusal leads back to the dialog";
    }
    EXPECT_EQ(read(thesis), "THESIS BYTES");
    // The thesis does exist at the target, yet no replace question is asked: the refusal comes
    // first, so a "yes" can't get past it.
    EXPECT_TRUE(ui.questions.empty()) << "no existing file was to be replaced";
    EXPECT_TRUE(ui.modals.empty());
    EXPECT_EQ(app.dump()["report_saved_to"], "");
    EXPECT_EQ(app.wizard_state().step_index, 2);
  }
}

// The two reports are named after the file the user chose: its stem 张三_已修正 plus _修改报告.docx and
// _检查报告.docx, in the same folder. The work directory goes once all three copies are written.
TEST_F(Results, ExportWritesTheTrioRemovesTheWorkDirectoryAndShowsWhereTheyAre) {
  const fs::path work = make_fix_result();
  const fs::path chosen = out / "张三_已修正.docx";
  ui.save_answers = {chosen.string()};
  ui.modal_answers = {std::string("open")};
  app.export_fix();

  ASSERT_EQ(ui.save_dialogs.size(), 1u);
  EXPECT_EQ(ui.save_dialogs[0].title, "选择修正后论文的保存位置");
  EXPECT_EQ(ui.save_dialogs[0].initial_file, "张三_已修正_学校模板.docx");
  // The dialog starts in the thesis's folder, not in the work directory where the fixed file lies.
  EXPECT_EQ(ui.save_dialogs[0].initial_dir, docs.string());
  EXPECT_EQ(read(chosen), "FIXED");
  EXPECT_EQ(read(out / "张三_已修正_修改报告.docx"), "CHANGES");
  EXPECT_EQ(read(out / "张三_已修正_检查报告.docx"), "CHECK");
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(app.wizard_state().fix_phase, "saved");
  ui.run_posted();
  EXPECT_EQ(ui.last_status.text, "已保存，可再处理一篇");
  EXPECT_EQ(ui.last_status.colour, "#5f7d5c");
  ASSERT_EQ(ui.modals.size(), 1u);
  EXPECT_EQ(ui.modals[0].first, "修正完成");
  EXPECT_EQ(ui.modals[0].second, fix_done_text(chosen.string(), (out / "张三_已修正_检查报告.docx").string(),
                                               (out / "张三_已修正_修改报告.docx").string()));
  EXPECT_EQ(launcher.opened, std::vector<std::string>{out.string()});
  EXPECT_EQ(read(thesis), "THESIS BYTES");
  EXPECT_EQ(app.dump()["fix_exported"], chosen.string());
}

// An export over earlier files asks once, naming every file it would replace.
TEST_F(Results, ExportOverEarlierFilesAsksNamingEachOne) {
  make_fix_result();
  // All three derived names are taken, so the one question has to list them all, and it says 它们
  // where the question about a single file says 它.
  for (const char* f : {"结果.docx", "结果_修改报告.docx", "结果_检查报告.docx"}) write(out / f, "EARLIER");
  ui.save_answers = {(out / "结果.docx").string()};
  ui.yes_no_answers = {false};
  app.export_fix();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].second, "以下文件已存在，保存将覆盖它们：\n· 结果.docx\n· 结果_修改报告.docx\n· 结果_检查报告.docx"
                                    "\n\n所在位置：" + out.string() + "\n\n确定覆盖吗？");
  for (const char* f : {"结果.docx", "结果_修改报告.docx", "结果_检查报告.docx"}) EXPECT_EQ(read(out / f), "EARLIER");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "未导出") << "declined, then the dialog cancelled";

  // Only the files a result has are named: without a change report, two.
  make_fix_result(true, false);
  // The new result has replaced the first one. The earlier question is cleared so that index 0 is
  // the question about this export.
  ui.questions.clear();
  ui.save_answers = {(out / "结果.docx").string()};
  ui.yes_no_answers = {true};
  app.export_fix();
  ASSERT_EQ(ui.questions.size(), 1u);
  // The two names are searched for as one string, which fails if the change report were listed
  // between them.
  EXPECT_NE(ui.questions[0].second.find("· 结果.docx\n· 结果_检查报告.docx\n"), std::string::npos);
  EXPECT_EQ(read(out / "结果.docx"), "FIXED");
  EXPECT_EQ(read(out / "结果_修改报告.docx"), "EARLIER") << "not part of this result";
}

// The copies are made in the order thesis, change report, check report. A failure at the third
// leaves the first two in place and keeps the work directory, so the export can simply be
// repeated.
TEST_F(Results, AFailedThirdCopyKeepsTheFirstTwoTheWorkDirectoryAndThePhase) {
  const fs::path work = make_fix_result();
  // Moves the wizard to the "fixed" phase, so that the check further down can tell a phase that
  // stayed from one that was never set.
  app.on_step_done(2, "fix");
  fs::create_directories(out / "结果_检查报告.docx");  // a folder blocks the third name
  ui.save_answers = {(out / "结果.docx").string()};
  ui.yes_no_answers = {true};  // asked about the folder in the way
  app.export_fix();

  EXPECT_EQ(read(out / "结果.docx"), "FIXED");
  EXPECT_EQ(read(out / "结果_修改报告.docx"), "CHANGES");
  EXPECT_TRUE(fs::is_directory(out / "结果_检查报告.docx"));
  EXPECT_TRUE(fs::exists(work / "张三_检查报告.docx"));
  EXPECT_EQ(app.wizard_state().fix_phase, "fixed");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "导出失败");
  EXPECT_TRUE(ui.boxes[0].second.ends_with(HINT)) << ui.boxes[0].second;
  EXPECT_GT(ui.boxes[0].second.size(), HINT.size()) << "the failure's own message comes first";
  EXPECT_TRUE(ui.modals.empty());
  // The copies go through temporary names containing .vyk_tmp_; the failed one must not leave its
  // own behind in the user's folder.
  for (const auto& e : fs::directory_iterator(out))
    EXPECT_EQ(e.path().filename().string().find(".vyk_tmp_"), std::string::npos) << "no half file left";

  fs::remove(out / "结果_检查报告.docx");
  // With the blocking folder gone, the same target is chosen again. The first two files now exist
  // from the failed attempt, hence the "yes" to replacing them.
  ui.save_answers = {(out / "结果.docx").string()};
  ui.yes_no_answers = {true};  // the first two are there now
  app.export_fix();
  EXPECT_EQ(read(out / "结果_检查报告.docx"), "CHECK") << "a later export writes all three";
  EXPECT_EQ(app.wizard_state().fix_phase, "saved");
}

// The chosen name is used as it is, even with .doc, while the reports take its stem and always end
// in .docx. A report the fix did not make gives no file, and the closing dialog says so.
TEST_F(Results, ExportTargetNamesFollowTheChosenPathAndMissingReports) {
  const struct {
    const char* name;
    bool check, changes;
    const char* chosen;
    std::vector<const char*> written;
  } CASES[] = {
      {"a .doc name is kept", true, true, "结果.doc", {"结果.doc", "结果_修改报告.docx", "结果_检查报告.docx"}},
      {"no check report", false, true, "a.docx", {"a.docx", "a_修改报告.docx"}},
      {"no change report", true, false, "b.docx", {"b.docx", "b_检查报告.docx"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty folder, because the whole listing is compared and a file left
    // from the case before would count as written.
    fs::remove_all(out);
    fs::create_directories(out);
    make_fix_result(c.check, c.changes);
    ui.modals.clear();
    ui.save_answers = {(out / c.chosen).string()};
    app.export_fix();
    std::vector<std::string> got, want;
    for (const auto& e : fs::directory_iterator(out)) got.push_back(e.path().filename().string());
    for (const char* w : c.written) want.emplace_back(w);
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    ASSERT_EQ(ui.modals.size(), 1u);
    const bool names_missing = ui.modals[0].second.find("（本次未生成，可点“再处理一篇”重试）") != std::string::npos;
    EXPECT_EQ(names_missing, !(c.check && c.changes));
  }
}

TEST_F(Results, ExportRefusesEveryTargetThatIsTheThesisAndCancelWritesNothing) {
  // A thesis named like a change report: choosing its base name would overwrite it.
  fs::rename(thesis, docs / "稿_修改报告.docx");
  ui.open_answers = {(docs / "稿_修改报告.docx").string()};
  app.pick_input();
  // The fix records which files it was made from. Here it names the renamed thesis, the file the
  // export must not overwrite.
  const fs::path work = make_fix_result(true, true, {{(docs / "稿_修改报告.docx").string(), text::INPUT_THESIS}});
  // 稿.docx itself is free, but its change report would be 稿_修改报告.docx, which is the thesis. So the
  // derived names must be checked before the first copy, not just the chosen one.
  ui.save_answers = {(docs / "稿.docx").string()};
  app.export_fix();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].first, "不能保存到这里");
  EXPECT_EQ(ui.boxes[0].second, "「稿_修改报告.docx」是原论文文件，保存会把它覆盖。\n\n请换一个文件名或保存位置。");
  EXPECT_EQ(ui.save_dialogs.size(), 2u) << "the dialog comes back after the refusal";
  EXPECT_FALSE(fs::exists(docs / "稿.docx")) << "refused before anything is written";
  EXPECT_EQ(read(docs / "稿_修改报告.docx"), "THESIS BYTES");
  EXPECT_EQ(ui.boxes[1].first, "未导出");
  // The advice keeps the result: "上一步" would throw it away.
  EXPECT_EQ(ui.boxes[1].second, "未选择保存位置，本次修正结果未导出。\n如需导出，请再点「保存修正后论文」。");
  EXPECT_TRUE(fs::exists(work));

  // Dropping the result leaves export_fix() with nothing to do: it returns without a dialog or a
  // box, so the dialog count stays at the 2 from above.
  app.set_fix_out(std::nullopt);
  ui.boxes.clear();
  app.export_fix();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.save_dialogs.size(), 2u) << "no fix result: no dialog";
}

// Three conditions have to hold together: the directory lies in the given temporary directory, its
// name starts with vyk_fix_, and something follows that prefix. Each directory that stays breaks
// exactly one of them: other has the wrong name, vyk_fix_cd34 the wrong parent, and vyk_fix_
// nothing after the prefix.
TEST(RemoveFixWorkDir, OnlyARecordedFixDirectoryInTheTempDirectoryGoes) {
  const fs::path root = fileio::make_temp_dir("vyk_results_rm_");
  const fs::path tmp = root / "tmp";
  for (const char* d : {"tmp/vyk_fix_ab12", "tmp/other", "vyk_fix_cd34", "tmp/vyk_fix_"}) fs::create_directories(root / d);
  remove_fix_work_dir((tmp / "vyk_fix_ab12").string(), tmp.string());
  remove_fix_work_dir((tmp / "other").string(), tmp.string());
  remove_fix_work_dir((root / "vyk_fix_cd34").string(), tmp.string());
  remove_fix_work_dir((tmp / "vyk_fix_").string(), tmp.string());
  EXPECT_FALSE(fs::exists(tmp / "vyk_fix_ab12"));
  EXPECT_TRUE(fs::exists(tmp / "other"));
  EXPECT_TRUE(fs::exists(root / "vyk_fix_cd34")) << "not in the temporary directory";
  EXPECT_TRUE(fs::exists(tmp / "vyk_fix_"));
  fs::remove_all(root);
}

// The arguments and the lines differ in order: the check report is the second argument but line ③,
// and the change report is the third argument but line ②. Swapping two arguments would still
// compile.
TEST(FixDoneText, FiveLinesByteForByte) {
  EXPECT_EQ(fix_done_text("/o/a.docx", "/o/a_检查报告.docx", "/o/a_修改报告.docx"),
            "已为您保存以下文件：\n\n① 修正后论文：/o/a.docx\n② 修改报告：/o/a_修改报告.docx\n"
            "③ 检查报告：/o/a_检查报告.docx\n\n全程在本机完成，原文件未改动。");
  EXPECT_EQ(fix_done_text("/o/a.docx", std::nullopt, std::nullopt),
            "已为您保存以下文件：\n\n① 修正后论文：/o/a.docx\n② 修改报告：（本次未生成，可点“再处理一篇”重试）\n"
            "③ 检查报告：（本次未生成，可点“再处理一篇”重试）\n\n全程在本机完成，原文件未改动。");
}

// The path is relative on purpose: rel/a.docx must reach the launcher as the current directory
// plus rel. The folder need not exist, since the recording launcher just notes the path.
TEST_F(Results, OnlyOpenOpensTheFolderOfTheFixedThesisAbsolute) {
  const struct {
    const char* name;
    std::optional<std::string> answer;
    bool opens;
  } CASES[] = {{"open", "open", true}, {"done", "ok", false}, {"closed by the window manager", std::nullopt, false}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    launcher.opened.clear();
    ui.modal_answers = {c.answer};
    app.show_fix_done("rel/a.docx", std::nullopt, std::nullopt);
    const std::vector<std::string> want =
        c.opens ? std::vector<std::string>{(fs::current_path() / "rel").string()} : std::vector<std::string>{};
    EXPECT_EQ(launcher.opened, want);
  }
}

// The question depends on the version alone, and the address is judged after a "yes". It must be
// https, and its host must be vyk.test or, like dl.vyk.test, lie under it; the same name in the
// query does not count. With any other address the user is asked but nothing opens.
TEST_F(Results, UpdateOfferAsksOnceAndOpensOnlyAnOwnHttpsPage) {
  const struct {
    const char* name;
    const char* latest;
    const char* url;
    bool yes;
    bool asks;
    bool opens;
  } CASES[] = {
      {"newer, yes", "1.3.171", "https://dl.vyk.test/get", true, true, true},
      {"own host itself", "1.3.171", "https://vyk.test/get", true, true, true},
      {"newer, no", "1.3.171", "https://dl.vyk.test/get", false, true, false},
      {"empty address", "1.3.171", "", true, true, false},
      {"foreign host", "1.3.171", "https://evil.test/get", true, true, false},
      {"own host only in the query", "1.3.171", "https://evil.invalid/?x=vyk.test", true, true, false},
      {"plain http", "1.3.171", "http://dl.vyk.test/get", true, true, false},
      {"no version", "", "https://dl.vyk.test/get", true, false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    ui.questions.clear();
    launcher.opened.clear();
    ui.yes_no_answers = {c.yes};
    app.offer_update(c.latest, c.url);
    ASSERT_EQ(ui.questions.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(ui.questions[0].first, "发现新版本");
      EXPECT_EQ(ui.questions[0].second, "检测到新版本 v1.3.171（当前 v1.3.170）。\n\n是否前往下载页更新？");
    }
    EXPECT_EQ(launcher.opened.size(), c.opens ? 1u : 0u);
  }
}

TEST_F(Results, TheShortcutIsOnlyExplainedOutsideWindowsAndNothingIsCreated) {
  // The value is copied into a string before setenv(), as the pointer getenv() returns may not
  // survive the change.
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", root.c_str(), 1);
  EXPECT_EQ(desktop_dir(), (root / "Desktop").string());
  EXPECT_EQ(desktop_shortcut_path(), (root / "Desktop" / "Varnel.lnk").string());
  EXPECT_FALSE(desktop_shortcut_exists());

  // The argument chooses silence: with true the refusal shows no box, with false it explains the
  // manual way. The automatic attempt below is silent too, so the count stays at one.
  EXPECT_FALSE(app.create_desktop_shortcut(true));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(app.create_desktop_shortcut(false));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].first, "桌面快捷方式");
  EXPECT_EQ(ui.boxes[0].second, "仅 Windows 正式版支持自动创建；\n可手动：右键主程序 → 发送到 → 桌面快捷方式。");
  app.maybe_auto_shortcut();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_FALSE(fs::exists(root / "Desktop"));

  fs::create_directories(root / "Desktop");
  // An empty file will do, since the check looks for the name and not for a working shortcut.
  write(root / "Desktop" / "Varnel.lnk", "");
  EXPECT_TRUE(desktop_shortcut_exists());
  // The environment belongs to the whole process, so later tests would otherwise look for the
  // desktop in this test's deleted directory.
  setenv("HOME", old_home.c_str(), 1);
}

// The length is width − 2·padx − extra, given just when it is above 80. So 300 with padding 44
// gives 300 − 88 = 212, and 680 with 40 and 10 gives 590. The limit itself is excluded: 160 − 80 =
// 80 gives nothing, 161 − 80 = 81 is used.
TEST(FitWrap, TheWrapLengthFollowsTheContainerAboveEightyPixels) {
  const struct {
    int width, padx, extra;
    std::optional<int> want;
  } CASES[] = {
      {300, 44, 0, 212}, {160, 40, 0, std::nullopt}, {161, 40, 0, 81}, {520, 44, 0, 432}, {680, 40, 10, 590}, {0, 0, 0, std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(fit_wrap(c.width, c.padx, c.extra), c.want);
  }
}

}  // namespace

namespace {

using namespace gui;

// A fix made from one thesis never reaches the disk under another's name: choosing
// another thesis, template or format source drops it with its copy in the temporary
// folder, after the user agreed to lose it; "no" changes nothing.
TEST_F(Results, ChangedInputsDropTheResultsMadeFromTheEarlierOnesWhenTheUserAgrees) {
  // step_after is how far the wizard falls back. Another thesis leaves the format profile of step
  // 0 valid, so it returns to step 1; another template or format source makes the profile itself
  // out of date, so it returns to step 0.
  const struct {
    const char* name;
    const char* action;
    std::function<void()> change;
    int step_after;
  } CASES[] = {
      {"another thesis", "更换论文", [this] {
         write(docs / "李四.docx", "B BYTES");
         ui.open_answers = {(docs / "李四.docx").string()};
         app.pick_input();
       }, 1},
      {"another template", "更换学校模板", [this] {
         write(docs / "模板.docx", "T");
         ui.open_answers = {(docs / "模板.docx").string()};
         app.pick_template();
       }, 0},
      {"the format source switched", "切换格式来源", [this] {
         // The radio button's new value is mirrored first, and set_input_mode() then acts on it.
         // After a "no" the mode has to go back as well, or the dump compared below would differ.
         app.mirror_input_mode("manual");
         app.set_input_mode();
       }, 0},
  };
  for (const auto& c : CASES) {
    for (const bool agree : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (agree ? ": yes" : ": no"));
      // The "yes" is for reset_wizard(): after a round answered with "no" the results are still
      // held, and the reset may ask before dropping them. If it does not ask, the answer is
      // replaced below before it can matter.
      ui.yes_no_answers = {true};
      app.reset_wizard();
      app.mirror_input_mode("template");
      ui.open_answers = {thesis.string()};
      app.pick_input();
      app.on_step_done(0, "profile");
      app.save_check_report("r", 1);  // cancelled: the report waits unsaved
      app.on_step_done(2, "fix");
      const fs::path work = make_fix_result(true, true, {{thesis.string(), text::INPUT_THESIS}});
      ASSERT_EQ(app.dump()["fix_phase"], "fixed");
      // Taken after the whole setup, just before the change, so that a "no" can be checked against
      // everything dump() reports and not field by field.
      const Json before = app.dump();
      ui.questions.clear();
      ui.yes_no_answers = {agree};
      c.change();
      ASSERT_EQ(ui.questions.size(), 1u);
      EXPECT_EQ(ui.questions[0].first, "结果尚未保存");
      EXPECT_EQ(ui.questions[0].second, std::string(c.action) +
                                            "将丢弃以下结果：\n· 尚未导出的修正后论文\n· 尚未保存的检查报告\n\n确定继续吗？");
      if (!agree) {
        EXPECT_EQ(app.dump(), before);
        EXPECT_TRUE(fs::exists(work));
        continue;
      }
      EXPECT_FALSE(app.fix_out());
      EXPECT_FALSE(fs::exists(work)) << "the copy of the earlier thesis is removed";
      EXPECT_EQ(app.dump()["step_index"], c.step_after);
      EXPECT_EQ(app.dump()["fix_phase"], "idle");
      EXPECT_EQ(app.dump()["report_held"], false);
      ui.save_dialogs.clear();
      app.export_fix();
      EXPECT_TRUE(ui.save_dialogs.empty()) << "nothing is left to export";
      EXPECT_EQ(read(thesis), "THESIS BYTES");
      ui.run_posted();
    }
  }
}

// Choosing what is already chosen changes nothing the results were made from: no
// question, and every result stays.
TEST_F(Results, TheSameInputsChosenAgainKeepTheResults) {
  const fs::path tpl = docs / "模板.docx";
  write(tpl, "T");
  ui.open_answers = {tpl.string()};
  app.pick_template();
  app.on_step_done(0, "profile");
  app.save_check_report("r", 1);
  app.on_step_done(2, "fix");
  const fs::path work = make_fix_result();
  ui.questions.clear();
  app.set_input_mode();  // "使用学校模板" clicked while it is selected
  // The two answers are used in order, the thesis by pick_input() and the template by
  // pick_template(). Both name the files already chosen.
  ui.open_answers = {thesis.string(), tpl.string()};
  app.pick_input();
  app.pick_template();
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(fs::exists(work));
  EXPECT_EQ(app.dump()["fix_phase"], "fixed");
  EXPECT_EQ(app.dump()["report_held"], true);
}

// Closing the window asks whenever a step runs or a result would be lost.
TEST_F(Results, ClosingAsksWhenSomethingWouldBeLost) {
  ui.questions.clear();
  EXPECT_TRUE(app.request_close()) << "nothing to lose: no question";
  EXPECT_TRUE(ui.questions.empty());

  app.on_step_done(0, "profile");
  // The cancelled save leaves a report held in memory, which is what closing would lose.
  app.save_check_report("r", 1);
  ui.yes_no_answers = {false};
  EXPECT_FALSE(app.request_close());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].first, "确认关闭");
  EXPECT_EQ(ui.questions[0].second, "关闭窗口将丢弃以下结果：\n· 尚未保存的检查报告\n\n确定关闭吗？");
  ui.yes_no_answers = {true};
  EXPECT_TRUE(app.request_close());
}

// A result nothing can reach any more takes its copy of the thesis with it.
TEST_F(Results, ReplacedOrAbandonedFixResultsLeaveNoCopyBehind) {
  const fs::path first = make_fix_result();
  const fs::path second = make_fix_result();
  EXPECT_FALSE(fs::exists(first)) << "replaced by a new fix";
  EXPECT_TRUE(fs::exists(second));
  // Walks the wizard through all its steps to the "fixed" phase. No report text is passed along
  // the way, so the question below lists the fixed thesis alone.
  app.on_step_done(0, "profile");
  app.on_step_done(1, "check");
  app.on_step_done(2, "fix");
  ui.yes_no_answers = {false};
  app.go_prev();
  EXPECT_TRUE(fs::exists(second)) << "the user keeps the unexported result";
  EXPECT_EQ(app.dump()["fix_phase"], "fixed");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].second, "返回上一步将丢弃以下结果：\n· 尚未导出的修正后论文\n\n确定继续吗？");
  ui.yes_no_answers = {true};
  app.go_prev();
  EXPECT_FALSE(fs::exists(second)) << "back from the fixed phase: the export is out of reach";
  const fs::path third = make_fix_result();
  app.remove_temp_copies();
  EXPECT_FALSE(fs::exists(third)) << "the window closes";
}

// The box of a failed fix names the log file only when there is one to send.
TEST_F(Results, FailedFixNamesTheLogOnlyWhenItExists) {
  // This is the log's place in the App's temporary directory. The file is missing for the first
  // error and written before the second, so the two boxes differ in whether they name it.
  const std::string log = (tmp / "vyk_fix_error.log").string();
  app.on_step_error(2, "fix", "std::bad_alloc");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].second.find("vyk_fix_error.log"), std::string::npos);
  EXPECT_NE(ui.boxes[0].second.find("std::bad_alloc"), std::string::npos);
  write(log, "====");
  app.on_step_error(2, "fix", "坏");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_NE(ui.boxes[1].second.find(log), std::string::npos);
}

}  // namespace
