// harness.cpp: the desktop with a fake engine, for the window tests under Xvfb.
// VYK_FAKE_ENGINE picks it: "ok" (default: every call succeeds), "fail:<text>" (every
// call throws that text) or "block" (every call waits until the process ends); "real"
// runs the program's engines, "real-no-office" the same as if no office suite were
// installed.
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

#include "gui/desktop/run.h"
#include "gui/wrapper/wrapper_engine.h"

namespace {

class FakeEngine : public gui::Engine {
 public:
  explicit FakeEngine(std::string how) : how_(std::move(how)) {}

  std::pair<std::string, std::string> normalize_input(const std::string& path) override {
    act();
    return {path, ""};
  }
  std::string run_build_profile(const std::string&) override {
    act();
    return R"({"source": "fake", "tables": {"threeLine": true}})";
  }
  // A report with the summary lines of a real one, so that the window shows its counts.
  std::string run_check(const std::string&, const std::string& profile) override {
    act();
    return "# 检查报告\n\n- 正文段落：**120** ｜ 可选表格：**3** ｜ 图片：**2** ｜ 检出问题：**" +
           std::string(profile.empty() ? "9" : "12") + "**\n- 严重程度分布：🔴高危 **3** · 🟡中危 **" +
           std::string(profile.empty() ? "2" : "5") + "** · 🟢低危 **4**\n";
  }
  // The "fixed" thesis is a copy of the input, so an export has bytes to carry.
  std::string run_fix_headings(const std::string& in, const std::string& out, const std::string&, bool,
                               const std::string&) override {
    act();
    std::error_code ec;
    std::filesystem::copy_file(in, out, std::filesystem::copy_options::overwrite_existing, ec);
    return "# 标题样式套用报告\n\n## 逐条修改清单（共 4 条记录、5 处：标题 2 / 正文 2 / 页边距 0）\n";
  }
  std::string run_reformat_refs(const std::string&, const std::string&) override {
    act();
    return "";
  }
  void md_to_docx(const std::string& markdown, const std::string& out) override {
    act();
    std::ofstream(out, std::ios::binary) << markdown;
  }
  void cleanup_conv_dirs() noexcept override {}

 private:
  void act() {
    if (how_.rfind("fail:", 0) == 0) throw std::runtime_error(how_.substr(5));
    if (how_ == "block") {
      std::unique_lock lock(mu_);
      cv_.wait(lock, [] { return false; });
    }
  }
  std::string how_;
  std::mutex mu_;
  std::condition_variable cv_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* env = std::getenv("VYK_FAKE_ENGINE");
  const std::string how = env && *env ? env : "ok";
  if (how == "real") {
    static gui::WrapperEngine real;
    return gui::desktop::run_desktop(argc, argv, real);
  }
  if (how == "real-no-office") {
#ifdef VYK_HAVE_CONVERT
    convert::ConvertOptions none;
    none.program_names.clear();
    none.fixed_paths.clear();
    static gui::WrapperEngine real(none);
#else
    static gui::WrapperEngine real;
#endif
    return gui::desktop::run_desktop(argc, argv, real);
  }
  static FakeEngine engine(how);
  return gui::desktop::run_desktop(argc, argv, engine);
}
