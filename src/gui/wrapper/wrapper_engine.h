// wrapper_engine.h: the desktop's `Engine` over the program's engine wrapper: the engines
// run in this process through `engine::Runner`, and picked documents are made readable by
// the input normalisation (legacy formats converted by the office suite, once for each
// file as it stands: the copy is kept until the thesis changes or the window closes).
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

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
  bool will_convert(const std::string& path) noexcept override;
  bool is_word_content(const std::string& path) noexcept override;
  void drop_converted() noexcept override;

 private:
  /// A conversion kept for later steps: the file as it stood when converted, and the copy.
  struct Converted {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type mtime{};
    std::string docx, note;
  };
  /// The kept copy for `path` while the file is as it was when converted.
  std::optional<Converted> kept_for(const std::string& path);

  engine::Runner runner_;
#ifdef VYK_HAVE_CONVERT
  convert::ConvertOptions options_;
#endif
  std::mutex kept_mu_;
  std::map<std::string, Converted> kept_;  // by the path as given
};

}  // namespace gui
