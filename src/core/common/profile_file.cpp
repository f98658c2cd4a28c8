#include "core/common/profile_file.h"

#include "core/common/fileio.h"
#include "core/common/numbers.h"

namespace profile_file {

namespace {

// A member whose value must be a map: nullptr when it is absent or empty (null, false, 0,
// "", [], {} read as absent), else the map; any other value is refused.
const Json* map_section(const Json& obj, const char* key, const std::string& shown, const std::string& prefix) {
  const Json* v = js::find_member(obj, key);
  if (!v || !js::truthy(*v)) return nullptr;
  if (!v->is_object()) throw ProfileError(prefix + " " + shown + " 不是 JSON 对象");
  return v;
}

// Every member of `section` that is given must be a map (a requirement record).
void members_are_maps(const Json* section, const std::string& shown, const std::string& prefix) {
  if (!section) return;
  for (const auto& [key, value] : section->items())
    if (js::truthy(value) && !value.is_object()) throw ProfileError(prefix + " " + shown + "." + key + " 不是 JSON 对象");
}

}  // namespace

void check_shape(const Json& profile, const std::string& prefix) {
  if (!profile.is_object()) throw ProfileError(prefix + "顶层不是 JSON 对象");
  if (const Json* hs = map_section(profile, "headingStyles", "headingStyles", prefix)) {
    for (const auto& [key, rec] : hs->items()) {
      // A key that names no level ("abstract") is refused with the others.
      const auto level = num::parse_int(key);
      if (!level || *level < -1000000 || *level > 1000000)
        throw ProfileError(prefix + " headingStyles 的键不是整数：" + key);
      if (js::truthy(rec) && !rec.is_object() && !rec.is_string())
        throw ProfileError(prefix + " headingStyles." + key + " 既不是记录也不是样式名");
    }
  }
  members_are_maps(map_section(profile, "levels", "levels", prefix), "levels", prefix);
  if (const Json* spec = map_section(profile, "spec", "spec", prefix)) {
    (void)map_section(*spec, "page", "spec.page", prefix);
    members_are_maps(map_section(*spec, "cats", "spec.cats", prefix), "spec.cats", prefix);
  }
  (void)map_section(profile, "tables", "tables", prefix);
  const Json* source = js::find_member(profile, "source");
  if (source && js::truthy(*source) && !source->is_string()) throw ProfileError(prefix + " source 不是文本");
}

Json read(const std::filesystem::path& path) {
  Json profile;
  try {
    profile = js::read_file(path);
  } catch (const fileio::FileError& e) {
    throw ProfileError("无法读取格式画像文件 " + path.string() + "：" + (e.reason.empty() ? e.what() : e.reason));
  } catch (const std::runtime_error& e) {
    throw ProfileError("格式画像文件不是可用的 JSON：" + std::string(e.what()));
  }
  // A list, a text or a number holds no requirement, and a section of the wrong kind none
  // either: taking them for "no requirement" would check and fix by the generic rules
  // while the student believes the school's apply.
  check_shape(profile, "格式画像文件 " + path.string() + " 的");
  return profile;
}

}  // namespace profile_file
