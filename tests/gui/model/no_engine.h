// no_engine.h: an engine for the window's logic tests whose every call succeeds at once
// and does nothing: the input comes back as it is, the profile is "{}".
#pragma once

#include "gui/model/ports.h"

namespace gui::fakes {

class NoEngine : public Engine {
 public:
  std::pair<std::string, std::string> normalize_input(const std::string& p) override { return {p, ""}; }
  std::string run_build_profile(const std::string&) override { return "{}"; }
  std::string run_check(const std::string&, const std::string&) override { return ""; }
  std::string run_fix_headings(const std::string&, const std::string&, const std::string&, bool,
                               const std::string&) override {
    return "";
  }
  std::string run_reformat_refs(const std::string&, const std::string&) override { return ""; }
  void md_to_docx(const std::string&, const std::string&) override {}
  void cleanup_conv_dirs() noexcept override {}
};

}  // namespace gui::fakes
