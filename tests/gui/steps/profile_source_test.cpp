// Where a step's profile comes from: the template profile's file name, unusable builder
// output, a link planted at the name, the order of _ensure_profile_ready, and the
// confirmation asked across threads.
#include <unistd.h>

#include <future>

#include "core/common/fileio.h"
#include "fixture.h"

namespace steps_test {
namespace {

TEST_F(StepsTest, ProfileFileIsNamedAfterTheTrimmedTemplatePath) {
  // sha1("/tmp/学校模板 2024.docx") = 153d97fe899b80e4...
  const auto path = app->extract_profile("/tmp/学校模板 2024.docx");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (dir / "vyk_profile_153d97fe89.json").string());
  EXPECT_EQ(app->profile_path(), *path);
  EXPECT_EQ(fileio::read_file(*path), R"({"tables": {"threeLine": true}})");

  // Through the template picker, a trailing blank does not change the name; another
  // text for the same file does.
  const std::string tpl = make_file("学校模板.docx");
  choose_template(tpl + " ");
  const auto a = app->ensure_profile_ready();
  app->set_profile_path("");
  const auto b = app->extract_profile(tpl);
  const auto c = app->extract_profile((dir / "." / "学校模板.docx").string());
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(*a, *b);
  EXPECT_NE(*b, *c);
}

TEST_F(StepsTest, UnusableBuilderOutputEmptiesTheProfile) {
  for (const char* out : {"null", "not json", "[1, 2]", "  "}) {
    SCOPED_TRACE(out);
    const std::string keep = make_file("earlier.json", "{}");
    app->set_profile_path(keep);
    engine.on_build = [out](const std::string&) { return std::string(out); };
    ui.clear_events();
    EXPECT_FALSE(app->extract_profile("/x/模板.docx"));
    EXPECT_EQ(app->profile_path(), "");
    EXPECT_EQ(ui.pending(), 0u);  // no profile box refresh
  }
}

TEST_F(StepsTest, ExtractionConvertsTheTemplateButNamesTheFileAfterThePathGiven) {
  engine.on_normalize = [this](const std::string&) {
    return std::pair<std::string, std::string>{(dir / "conv" / "t.docx").string(), "已转换"};
  };
  const auto path = app->extract_profile("/x/模板.doc");
  ASSERT_TRUE(path);
  EXPECT_EQ(engine.calls()[1], "build:" + (dir / "conv" / "t.docx").string());
  EXPECT_EQ(fs::path(*path).filename().string().substr(0, 12), "vyk_profile_");
  EXPECT_TRUE(has_debug("已转换"));
  EXPECT_EQ(app->dump()["profile_confirmed"], false);
  EXPECT_EQ(ui.pending(), 1u);  // the profile box refresh
  EXPECT_TRUE(ui.run_one().back() == "card");
}

TEST_F(StepsTest, LinkPlantedAtTheProfileNameIsRefusedNotFollowed) {
  const std::string victim = make_file("victim.txt", "keep");
  const fs::path name = dir / "vyk_profile_153d97fe89.json";
  fs::create_symlink(victim, name);
  EXPECT_THROW(app->extract_profile("/tmp/学校模板 2024.docx"), std::exception);
  EXPECT_EQ(app->profile_path(), "");
  EXPECT_TRUE(fs::is_symlink(name));
  EXPECT_EQ(fileio::read_file(victim), "keep");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().rfind("vyk_profile_", 0) == 0;
  EXPECT_EQ(files, 1);
}

TEST_F(StepsTest, UnwritableProfileNameFailsTheExtraction) {
  fs::create_directories(dir / "vyk_profile_153d97fe89.json" / "inside");
  EXPECT_THROW(app->extract_profile("/tmp/学校模板 2024.docx"), std::exception);
  EXPECT_EQ(app->profile_path(), "");
}

TEST_F(StepsTest, EnsureProfileReadyOrder) {
  const std::string tpl = make_file("模板.docx");
  const std::string existing = make_file("ready.json", "{}");
  // An existing profile wins over the template; nothing is built.
  choose_template(tpl);
  app->set_profile_path("  " + existing + " ");
  EXPECT_EQ(app->ensure_profile_ready(), existing);
  EXPECT_TRUE(engine.calls().empty());
  // A vanished profile falls through to the template.
  fs::remove(existing);
  const auto built = app->ensure_profile_ready();
  ASSERT_TRUE(built);
  EXPECT_EQ(app->profile_path(), *built);
  EXPECT_EQ(engine.calls().size(), 2u);  // normalize, build
  // Neither a profile nor a template: nothing, nothing changes.
  app->reset_wizard();
  const Json before = app->dump();
  EXPECT_FALSE(app->ensure_profile_ready());
  EXPECT_EQ(app->dump(), before);
}

// The confirmation asked from a worker: the answer comes back whichever way the dialog
// ends, and a throwing dialog still releases the worker.
TEST_F(StepsTest, ConfirmationBridge) {
  const Json profile = Json::parse(R"({"spec": {"page": {"top_cm": "2.5"}}})");
  const struct {
    const char* name;
    std::function<ConfirmAnswer(const Json&)> dialog;
    ConfirmAnswer want;
    bool debug_entry;
  } CASES[] = {
      {"confirmed with an edit",
       [](const Json& p) {
         EXPECT_EQ(p["spec"]["page"]["top_cm"], "2.5");
         return ConfirmAnswer{true, {{{"spec", "page", "top_cm"}, "3"}}};
       },
       {true, {{{"spec", "page", "top_cm"}, "3"}}}, false},
      {"confirmed unchanged", [](const Json&) { return ConfirmAnswer{true, {}}; }, {true, {}}, false},
      {"closed from the window manager", [](const Json&) { return ConfirmAnswer{}; }, {false, {}}, false},
      {"throwing dialog",
       [](const Json&) -> ConfirmAnswer { throw std::runtime_error("窗口创建失败"); }, {false, {}}, true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    ui.dialog = c.dialog;
    auto answer = std::async(std::launch::async, [&] { return app->ask_profile_confirm(profile); });
    ASSERT_TRUE(ui.wait_pending(1));
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);  // waits for the dialog
    EXPECT_EQ(ui.run_one().front(), "dialog");
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(answer.get(), c.want);
    EXPECT_EQ(has_debug("[画像确认失败] 窗口创建失败"), c.debug_entry);
  }
  // On the window's own thread it would wait forever: it answers at once instead.
  ui.clear_events();
  EXPECT_EQ(app->ask_profile_confirm(profile), ConfirmAnswer{});
  EXPECT_EQ(ui.pending(), 0u);
  EXPECT_TRUE(has_debug("[画像确认] 不能在窗口线程中等待确认，已按放弃处理"));
}

}  // namespace
}  // namespace steps_test
