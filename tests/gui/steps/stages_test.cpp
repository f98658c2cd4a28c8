// The stage actions: the fix's work directory and results, its soft failures and the
// explicit three-line choice; the profile stage's manual and template branches; and the
// debug list under concurrent writers.
#include <thread>

#include "core/common/fileio.h"
#include "fixture.h"

namespace steps_test {
namespace {

std::vector<fs::path> fix_dirs(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_directory() && e.path().filename().string().rfind("vyk_fix_", 0) == 0) out.push_back(e.path());
  return out;
}

TEST_F(StepsTest, FixOfALegacyThesisLeavesThreeFilesInOneWorkDirectory) {
  const std::string src = make_file("论文.doc");
  const std::string converted = make_file("converted.docx");
  ASSERT_TRUE(app->do_fix(src, converted, std::nullopt));
  const auto dirs = fix_dirs(dir);
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(fs::status(dirs[0]).permissions() & fs::perms::all, fs::perms::owner_all);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dirs[0])) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"论文_修改报告.docx", "论文_已修正.docx", "论文_检查报告.docx"}));
  const auto out = app->fix_out();
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, (FixOut{(dirs[0] / "论文_已修正.docx").string(), (dirs[0] / "论文_检查报告.docx").string(),
                          (dirs[0] / "论文_修改报告.docx").string(), dirs[0].string(),
                          {{src, "原论文文件"}, {converted, "论文的转换副本"}}, Rules::Generic,
                          IssueCounts{}}));
  // The fixer read the converted copy; no reference section: no note, no rewrite file.
  EXPECT_EQ(engine.calls()[0].rfind("fix:" + converted + "|", 0), 0u);
  EXPECT_TRUE(has_debug("# 修改清单"));
}

TEST_F(StepsTest, FixSoftFailuresAndRewrite) {
  const struct {
    const char* name;
    std::function<void(RecordingEngine&)> setup;
    std::string changes;       // the change list in the debug list
    std::string debug;         // another entry expected, "" for none
    bool check_report, change_report;
    std::string fixed_body;
  } CASES[] = {
      {"references rewritten",
       [](RecordingEngine& e) {
         e.on_refs = [](const std::string&, const std::string& out) {
           std::ofstream(out) << "rewritten";
           return std::string("ok");
         };
       },
       "# 修改清单\n\n> 参考文献已按 GB/T 7714 自动重排。", "", true, true, "rewritten"},
      {"failing rewrite",
       [](RecordingEngine& e) {
         e.on_refs = [](const std::string&, const std::string&) -> std::string {
           throw std::runtime_error("参考文献区无法解析");
         };
       },
       "# 修改清单", "[参考文献重排跳过] 参考文献区无法解析", true, true, "fixed"},
      {"failing check of the fixed thesis",
       [](RecordingEngine& e) {
         e.on_check = [](const std::string&, const std::string&) -> std::string { throw std::runtime_error("坏"); };
       },
       "# 修改清单", "[检查报告生成失败，已跳过] 坏", false, true, "fixed"},
      {"fixer succeeded only without the change report", [](RecordingEngine& e) { e.fix_writes_report = false; },
       "# 修改清单", "", true, false, "fixed"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    for (const auto& d : fix_dirs(dir)) fs::remove_all(d);
    RecordingEngine fresh{&app_ptr};
    c.setup(fresh);
    App local(ui, fresh, AppEnv{dir.string(), "1.0", ""});
    app_ptr = &local;
    ASSERT_TRUE(local.do_fix(make_file("论文.docx"), (dir / "论文.docx").string(), std::nullopt));
    app_ptr = app.get();
    const auto out = local.fix_out();
    ASSERT_TRUE(out);
    const auto m = local.messages();
    EXPECT_NE(std::find(m.begin(), m.end(), c.changes), m.end());
    if (!c.debug.empty()) {
      EXPECT_NE(std::find(m.begin(), m.end(), c.debug), m.end());
    }
    EXPECT_EQ(out->check_report.has_value(), c.check_report);
    EXPECT_EQ(out->change_report.has_value(), c.change_report);
    EXPECT_EQ(fileio::read_file(out->fixed), c.fixed_body);
    EXPECT_FALSE(fs::exists(fs::path(out->work_dir) / "论文_已修正_ref.docx"));
  }
}

TEST_F(StepsTest, ThreeLineSwitchIsPassedExplicitly) {
  // The profile says three-line tables; the user turned the switch off.
  const std::string profile = make_file("p.json", R"({"tables": {"threeLine": true}})");
  app->set_profile_path(profile);
  app->update_profile_box();
  EXPECT_TRUE(app->three_line());
  app->mirror_three_line(false);
  app->on_three_line_toggle();
  app->update_profile_box();  // a touched switch stays off
  ASSERT_TRUE(app->do_fix(make_file("论文.docx"), (dir / "论文.docx").string(), std::nullopt));
  const std::string call = engine.calls()[0];
  EXPECT_NE(call.find("|" + profile + "|no-three-line|"), std::string::npos) << call;
}

TEST_F(StepsTest, FailingFixerLeavesNoResults) {
  struct Failing : RecordingEngine {
    using RecordingEngine::RecordingEngine;
    std::string run_fix_headings(const std::string&, const std::string&, const std::string&, bool,
                                 const std::string&) override {
      throw std::runtime_error("headings_fix: 无法打开");
    }
  } failing{&app_ptr};
  App local(ui, failing, AppEnv{dir.string(), "1.0", ""});
  app_ptr = &local;
  EXPECT_THROW(local.do_fix(make_file("论文.docx"), (dir / "论文.docx").string(), std::nullopt), std::runtime_error);
  EXPECT_FALSE(local.fix_out());
  app_ptr = app.get();
}

TEST_F(StepsTest, ProfileStageBranches) {
  // Manual mode, filled: not reachable without the manual form; unfilled: the box.
  app->mirror_input_mode("manual");
  app->do_profile("");
  EXPECT_TRUE(matches_prefix(ui.run_one(), "box:请先填写格式要求|"));
  EXPECT_EQ(app->profile_path(), "");
  // Template mode without a template: generic rules, confirmed, box, then profile box.
  app->mirror_input_mode("template");
  app->set_profile_path(make_file("old.json", "{}"));
  app->do_profile("");
  EXPECT_EQ(app->profile_path(), "");
  EXPECT_EQ(app->dump()["profile_confirmed"], true);
  EXPECT_TRUE(matches_prefix(ui.run_one(), "box:无需提取学校要求|"));
  EXPECT_EQ(ui.run_one().back(), "card");
  EXPECT_EQ(app->dump()["profile_box_shown"], false);
  // A template: the profile is extracted and recorded, the box shows after its post.
  choose_template(make_file("模板.docx"));
  ui.run_all();
  app->do_profile("");
  const std::string p = app->profile_path();
  EXPECT_TRUE(has_debug("学校模板画像已保存：" + p));
  EXPECT_EQ(app->dump()["profile_confirmed"], false);
  ui.run_all();
  EXPECT_EQ(app->dump()["profile_box_shown"], true);
  EXPECT_EQ(ui.card.profile_info, "已载入模板格式");
}

TEST_F(StepsTest, DebugListKeepsTheLastTwoHundredFromConcurrentWriters) {
  const auto before = app->messages().size();
  ASSERT_EQ(before, 0u);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([this, t] {
      for (int i = 0; i < 1000; ++i) app->debug(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& w : writers) w.join();
  const auto m = app->messages();
  ASSERT_EQ(m.size(), 200u);
  // Each writer's kept entries are its latest ones, in order, ending with its last.
  std::map<int, std::vector<int>> by_thread;
  for (const auto& e : m) by_thread[std::stoi(e.substr(0, 1))].push_back(std::stoi(e.substr(2)));
  for (const auto& [t, seq] : by_thread) {
    SCOPED_TRACE(t);
    EXPECT_EQ(seq.back(), 999);
    for (std::size_t i = 1; i < seq.size(); ++i) EXPECT_EQ(seq[i], seq[i - 1] + 1);
  }
  // One multi-line report is one entry; the 201st call drops the oldest.
  app->debug("# 报告\n- 一\n- 二");
  EXPECT_EQ(app->messages().size(), 200u);
  EXPECT_EQ(app->messages().front(), m[1]);
  EXPECT_EQ(app->messages().back(), "# 报告\n- 一\n- 二");
}

}  // namespace
}  // namespace steps_test
