#include "core/common/profile_file.h"

#include "core/common/fileio.h"

namespace profile_file {

Json read(const std::filesystem::path& path) {
  Json profile;
  try {
    profile = js::read_file(path);
  } catch (const fileio::FileError& e) {
    throw ProfileError("无法读取格式画像文件 " + path.string() + "：" + (e.reason.empty() ? e.what() : e.reason));
  } catch (const std::runtime_error& e) {
    throw ProfileError("格式画像文件不是可用的 JSON：" + std::string(e.what()));
  }
  // A list, a text or a number holds no requirement: taking it for "no profile" would
  // check and fix by the generic rules while the student believes the school's apply.
  if (!profile.is_object()) throw ProfileError("格式画像文件 " + path.string() + " 的顶层不是 JSON 对象");
  return profile;
}

}  // namespace profile_file
