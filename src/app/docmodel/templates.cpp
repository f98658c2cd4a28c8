// templates.cpp: the part classes' readers and the caching file reader.
#include "app/docmodel/templates.h"

#include <memory>
#include <optional>

#include "app/process/process.h"
#include "core/common/fileio.h"

namespace docmodel {

PartClasses PartClasses::builtin() {
  PartClasses c;
  for (const PartKind& k : PART_KINDS) {
    std::string file = k.file;
    // library_dir() and the file are consulted at each call, not here, so building the table
    // touches no file and a missing template shows only when it is read.
    c.readers_[k.part_class] = [file] { return fileio::read_file(library_dir() / "templates" / file); };
  }
  return c;
}

bool PartClasses::has_class(std::string_view part_class) const { return readers_.find(part_class) != readers_.end(); }

bool PartClasses::has_reader(std::string_view part_class) const {
  auto it = readers_.find(part_class);
  // A class declared by add_class is in the map with an empty function, hence the second test.
  return it != readers_.end() && static_cast<bool>(it->second);
}

void PartClasses::set_reader(std::string_view part_class, TemplateReader reader) {
  auto it = readers_.find(part_class);
  if (it == readers_.end()) throw TemplateError("no part class " + std::string(part_class));
  it->second = std::move(reader);
}

// emplace does nothing for a class that already exists, so its reader is kept.
void PartClasses::add_class(std::string_view part_class) { readers_.emplace(std::string(part_class), nullptr); }

std::string PartClasses::read(std::string_view part_class) const {
  auto it = readers_.find(part_class);
  if (it == readers_.end() || !it->second)
    throw TemplateError("no default template reader for " + std::string(part_class));
  // Nothing is cached here; whatever the reader throws reaches the caller.
  return it->second();
}

PartClasses& part_classes() {
  static PartClasses classes = PartClasses::builtin();
  return classes;
}

std::filesystem::path library_dir() {
  auto dir = proc::executable_dir();
  // When the executable's directory is unknown, the path is relative and depends on the current
  // directory.
  return dir.empty() ? std::filesystem::path("docx") : dir / "docx";
}

TemplateReader caching_file_reader(std::filesystem::path dir, std::string file) {
  // Copies of a std::function copy its captures, so the shared pointer lets them all use one
  // cache. The optional tells "not read yet" from an empty file.
  auto cache = std::make_shared<std::optional<std::string>>();
  return [dir = std::move(dir), file = std::move(file), cache] {
    if (!cache->has_value()) *cache = fileio::read_file(dir / file);
    return **cache;
  };
}

}  // namespace docmodel
