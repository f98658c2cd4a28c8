// The launch version check end to end: a loopback HTTPS service announces a version, the
// window (under Xvfb, test build) asks about a newer one on the maker's own host only, and
// a window closed while the service holds the request ends the process at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "core/common/subprocess.h"
#include "core/common/tempdir.h"
#include "loopback_tls.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class UpdateOffer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!proc::find_on_path("xvfb-run", proc::env_path())) GTEST_SKIP() << "xvfb-run missing";
    server.routes().Get("/api/version", [this](const httplib::Request&, httplib::Response& res) {
      if (hang) {
        std::ofstream(hit) << "1";
        for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(100ms);
      }
      res.set_content(reply, "application/json");
      std::ofstream(hit) << "1";
    });
    server.start();
  }
  void TearDown() override {
    release = true;
    fs::remove_all(dir);
  }

  // Runs the window with the offer scenario; its standard output.
  proc::Captured run_window(bool close = false) {
    setenv("VYK_API_BASE", server.base().c_str(), 1);
    setenv("VYK_OWN_HOST", "vyk.test", 1);
    setenv("VYK_CA_FILE", server.cert().c_str(), 1);
    setenv("VYK_OFFER_HIT", hit.c_str(), 1);
    if (close) setenv("VYK_OFFER_CLOSE", "1", 1);
    else unsetenv("VYK_OFFER_CLOSE");
    return proc::run_captured({"/bin/bash", VYK_RUN_XVFB, VYK_GUI_HARNESS, VYK_SCENARIO, VYK_GUI_SHOTS}, 60s);
  }

  fs::path dir = fileio::make_temp_dir("vyk_offer_test_");
  fs::path hit = dir / "hit";
  std::string reply;
  std::atomic<bool> hang{false}, release{false};
  // Last, so that it stops (and its handlers end) before what they read is gone.
  loopback::TlsServer server;
};

TEST_F(UpdateOffer, ANewerVersionOnTheOwnHostIsOfferedAndOpened) {
  reply = R"({"latest_version": "1.3.171", "download_url": "https://dl.vyk.test/get"})";
  const proc::Captured r = run_window();
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.out.find("question: 发现新版本 | 检测到新版本 v1.3.171（当前 v1.3.170）。\n\n是否前往下载页更新？"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("opened: https://dl.vyk.test/get"), std::string::npos) << r.out;
}

TEST_F(UpdateOffer, OlderForeignOrDisguisedRepliesShowNothing) {
  for (const char* body : {
           R"({"latest_version": "1.3.99", "download_url": "https://dl.vyk.test/get"})",
           R"({"latest_version": "1.3.170", "download_url": "https://dl.vyk.test/get"})",
           R"({"latest_version": "1.3.171", "download_url": "https://evil.test/get"})",
           R"({"latest_version": "1.3.171", "download_url": "https://evil.invalid/?x=vyk.test"})",
       }) {
    SCOPED_TRACE(body);
    fs::remove(hit);
    reply = body;
    const proc::Captured r = run_window();
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out.find("question:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("opened:"), std::string::npos) << r.out;
  }
}

TEST_F(UpdateOffer, ClosingTheWindowWhileTheServiceHangsEndsTheProcess) {
  hang = true;
  reply = R"({"latest_version": "1.3.171", "download_url": "https://dl.vyk.test/get"})";
  const proc::Captured r = run_window(true);
  const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string seen = "out: " + r.out + "\nerr: " + r.err;
  EXPECT_EQ(r.exit_status, 0) << seen;
  EXPECT_TRUE(std::filesystem::exists(hit)) << "the service was never asked\n" << seen;
  // The service holds the request for 30 s and the check gives up on a silent service
  // after 4 s: a window that waited for it would end seconds after it closed. Measured
  // from the closing itself, so that a slow start (a first font cache) does not count.
  const auto at = r.out.find("closing at ");
  ASSERT_NE(at, std::string::npos) << seen;
  const long long closed = std::stoll(r.out.substr(at + 11));
  EXPECT_LT(ended - closed, 3000) << seen;
  EXPECT_EQ(r.out.find("question:"), std::string::npos) << seen;
}

}  // namespace
