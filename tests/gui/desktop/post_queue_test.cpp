// The post queue on a Tcl-only interpreter: order across threads, a throwing closure,
// and posts after the queue has closed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/desktop/tcl_bridge.h"

namespace {

using gui::tcl::PostQueue;

// Runs the event loop until `done` holds or a generous deadline passes.
template <class Done>
void pump(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
}

class PostQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }
};

TEST_F(PostQueueTest, PostsFromThreeThreadsAndTheMainThreadRunInOrder) {
  PostQueue q;
  constexpr int PER_THREAD = 200;
  std::vector<std::pair<int, int>> ran;  // (thread, sequence); touched on this thread only
  std::vector<std::thread> threads;
  for (int t = 1; t <= 3; ++t)
    threads.emplace_back([&q, &ran, t] {
      for (int i = 0; i < PER_THREAD; ++i) q.post([&ran, t, i] { ran.emplace_back(t, i); });
    });
  for (int i = 0; i < PER_THREAD; ++i) q.post([&ran, i] { ran.emplace_back(0, i); });
  for (auto& th : threads) th.join();
  pump([&] { return ran.size() == 4 * PER_THREAD; });

  ASSERT_EQ(ran.size(), 4u * PER_THREAD);
  std::map<int, int> next;
  for (auto [t, i] : ran) {
    EXPECT_EQ(i, next[t]) << "thread " << t << " ran out of order";
    next[t] = i + 1;
  }
}

TEST_F(PostQueueTest, AClosureRunsOnTheQueueThreadWithItsCopiedValues) {
  PostQueue q;
  const auto main_id = std::this_thread::get_id();
  std::thread::id ran_on;
  std::string seen;
  std::thread([&q, &ran_on, &seen] {
    std::string text = "路径 [x] $y";
    q.post([&ran_on, &seen, text] {
      ran_on = std::this_thread::get_id();
      seen = text;
    });
    text = "changed after posting";
  }).join();
  pump([&] { return !seen.empty(); });
  EXPECT_EQ(ran_on, main_id);
  EXPECT_EQ(seen, "路径 [x] $y");
}

TEST_F(PostQueueTest, AThrowingClosureIsReportedAndLaterPostsStillRun) {
  PostQueue q;
  std::vector<std::string> errors;
  q.on_error([&errors](const std::string& m) { errors.push_back(m); });
  bool after = false;
  q.post([] { throw std::runtime_error("步骤失败"); });
  q.post([&after] { after = true; });
  pump([&] { return after; });
  EXPECT_TRUE(after);
  EXPECT_EQ(errors, std::vector<std::string>{"步骤失败"});
}

TEST_F(PostQueueTest, NothingRunsOnceTheQueueIsClosed) {
  PostQueue q;
  std::atomic<int> ran{0};
  q.post([&ran] { ++ran; });  // queued before the close: dropped with the loop
  q.close();
  q.post([&ran] { ++ran; });
  std::thread([&q, &ran] { q.post([&ran] { ++ran; }); }).join();
  for (int i = 0; i < 50; ++i) Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
  EXPECT_EQ(ran.load(), 0);
  EXPECT_TRUE(q.closed());
}

}  // namespace

namespace {

// Text crosses between Tcl and C++ whole: characters beyond U+FFFF, which Tcl holds as
// two surrogate halves, come back as the UTF-8 that went in, through words, results,
// variables and lists, and Tcl sees one character where C++ sees one code point.
TEST(TclText, EveryCodePointSurvivesTheRoundTrip) {
  Tcl_FindExecutable(nullptr);
  Tcl_Interp* interp = Tcl_CreateInterp();
  const std::string samples[] = {"𠮷野家", "论文😀.docx", "/tmp/𠮷 [x] $y/é", "plain"};
  for (const std::string& s : samples) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gui::tcl::call(interp, {"set", "::v", s}), s);
    EXPECT_EQ(gui::tcl::get_var(interp, "::v"), s);
    gui::tcl::set_var(interp, "::w", s);
    EXPECT_EQ(gui::tcl::call(interp, {"set", "::w"}), s);
    EXPECT_EQ(gui::tcl::split_list(interp, gui::tcl::list({s, "b"})), (std::vector<std::string>{s, "b"}));
  }
  // A surrogate pair counts as two Tcl characters; the text stays one whole character.
  EXPECT_EQ(gui::tcl::call(interp, {"string", "range", "𠮷野", "0", "1"}), "𠮷");
  Tcl_DeleteInterp(interp);
}

}  // namespace
