// wrapper_engine.h: the desktop's `Engine` over the program's engine wrapper: the engines
// run in this process through `engine::Runner`, and picked documents are made readable by
// the input normalisation (legacy formats converted by the office suite).
#pragma once

#include "app/engine/engine.h"
#include "gui/model/ports.h"

#ifdef VYK_HAVE_CONVERT
#include "app/convert/convert.h"
#endif

namespace gui {

class WrapperEngine : public Engine {
 public:
  WrapperEngine();
#ifdef VYK_HAVE_CONVERT
  /// With the office suite looked for as `options` say (tests pass none to find).
  explicit WrapperEngine(convert::ConvertOptions options);
#endif

  std::pair<std::string, std::string> normalize_input(const std::string& path) override;
  std::string run_build_profile(const std::string& template_path) override;
  std::string run_check(const std::string& docx, const std::string& profile) override;
  std::string run_fix_headings(const std::string& in, const std::string& out, const std::string& profile,
                               bool three_line, const std::string& report) override;
  std::string run_reformat_refs(const std::string& in, const std::string& out) override;
  void md_to_docx(const std::string& markdown, const std::string& out) override;
  void cleanup_conv_dirs() noexcept override;
  std::string probe_document(const std::string& path) noexcept override;
  void stop_conversions() noexcept override;

 private:
  engine::Runner runner_;
#ifdef VYK_HAVE_CONVERT
  convert::ConvertOptions options_;
#endif
};

}  // namespace gui
