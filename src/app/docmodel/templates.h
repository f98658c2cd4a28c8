// templates.h: the default-part templates of our document layer. A document that lacks
// a header, footer, settings, styles or comments part gets one from these XML files.
// Each part kind has one replaceable class-level reader; the start-up locator installs
// readers bound to the template directory it finds.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace docmodel {

/// The version this document layer declares.
inline constexpr std::string_view VERSION = "1.0";
/// The layer's name, as messages about it quote it.
inline constexpr std::string_view LIBRARY_NAME = "docmodel";

/// A template that cannot be read.
struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// One part kind created from a default template.
struct PartKind {
  const char* part_class;  // "HeaderPart"
  const char* reader;      // its class-level reader
  const char* file;        // "default-header.xml"
};

/// The five kinds, in the order header, footer, settings, styles, comments.
inline constexpr std::array<PartKind, 5> PART_KINDS = {{
    {"HeaderPart", "default_template", "default-header.xml"},
    {"FooterPart", "default_template", "default-footer.xml"},
    {"SettingsPart", "default_template", "default-settings.xml"},
    {"StylesPart", "default_template", "default-styles.xml"},
    {"CommentsPart", "default_template", "default-comments.xml"},
}};

/// Returns a template's bytes; throws (TemplateError or a file error) when it cannot.
using TemplateReader = std::function<std::string()>;

/// The readers of the part classes, by class name. A class may lack its reader.
class PartClasses {
 public:
  /// Every class of PART_KINDS with the layer's own reader (library_dir()/templates).
  static PartClasses builtin();
  bool has_class(std::string_view part_class) const;
  bool has_reader(std::string_view part_class) const;
  /// Replaces (or gives) a class's reader; the class must exist.
  void set_reader(std::string_view part_class, TemplateReader reader);
  /// Declares a class without a reader (for a layer that lacks one).
  void add_class(std::string_view part_class);
  /// The template of that class; throws TemplateError when the class or reader is missing.
  std::string read(std::string_view part_class) const;

 private:
  std::map<std::string, TemplateReader, std::less<>> readers_;
};

/// The process-wide part classes that documents use.
PartClasses& part_classes();

/// Where the layer's code lives: "docx" beside the executable (the code itself is part
/// of the executable); its own readers look in its "templates" subdirectory.
std::filesystem::path library_dir();

/// A reader of `dir`/`file` that reads the file once, on its first successful call, and
/// serves those bytes from then on (an empty file included). A failed read leaves the
/// cache empty, so the next call tries again.
TemplateReader caching_file_reader(std::filesystem::path dir, std::string file);

}  // namespace docmodel
