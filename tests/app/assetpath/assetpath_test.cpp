// Tests of the resource locator: the candidate places in order, the first regular file
// among them, and the list of required resources that are missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/assetpath/assetpath.h"
#include "app/process/process.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs a test from a scratch working directory, restoring the old one afterwards.
struct AssetTest : ::testing::Test {
  testsupport::TempDir work;
  fs::path old = fs::current_path();
  fs::path exe_dir = proc::executable_dir();
  AssetTest() {
    fs::current_path(work.path());
    proc::set_args({proc::executable_path().string()});
  }
  ~AssetTest() override {
    fs::current_path(old);
    proc::set_args({});
  }
  std::string w(const std::string& rel) const { return (proc::current_dir() / rel).string(); }
};

TEST_F(AssetTest, CandidatesInSearchOrderEachOnce) {
  const std::string p = exe_dir.string();
  EXPECT_EQ(assetpath::candidates("icon.png"),
            (std::vector<std::string>{p + "/vyk_app/assets/icon.png", p + "/assets/icon.png", p + "/icon.png",
                                      w("assets/icon.png"), w("vyk_app/assets/icon.png"), w("icon.png")}));
  proc::set_args({"vyk"});  // a bare command name: its base is the working directory
  EXPECT_EQ(assetpath::_runtime_bases(), (std::vector<std::string>{proc::current_dir().string(), p}));
  proc::set_args({});
  EXPECT_EQ(assetpath::_runtime_bases(), (std::vector<std::string>{p, proc::current_dir().string()}));
}

TEST_F(AssetTest, AbsoluteNameCollapsesIntoItself) {
  const std::string abs = w("x/cacert.pem");
  EXPECT_EQ(assetpath::candidates(abs), std::vector<std::string>{abs});
  EXPECT_EQ(assetpath::find_asset(abs), std::nullopt);
  fs::create_directories(work / "x");
  fileio::write_file_atomic(abs, "pem");
  EXPECT_EQ(assetpath::find_asset(abs), abs);
}

TEST_F(AssetTest, DirectoryOfThatNameIsPassedOver) {
  fs::create_directories(work / "assets" / "cacert.pem");
  EXPECT_EQ(assetpath::find_asset("cacert.pem"), std::nullopt);
  fileio::write_file_atomic(work / "cacert.pem", "pem");
  EXPECT_EQ(assetpath::find_asset("cacert.pem"), w("cacert.pem"));
}

TEST_F(AssetTest, MissingAssetsInTableOrder) {
  std::vector<std::string> want = assetpath::REQUIRED_ASSETS;
  EXPECT_EQ(assetpath::missing_assets(), want);
  fileio::write_file_atomic(work / "icon.png", "png");
  want.erase(want.begin() + 1);
  EXPECT_EQ(assetpath::missing_assets(), want);
  EXPECT_EQ(assetpath::asset_dir(), (exe_dir / "vyk_app" / "assets").string());
}

}  // namespace
