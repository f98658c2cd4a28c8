// health.cpp: the health record, its one-line form, and the installation's version, read from
// the "VERSION" file on every call so that an edited file shows in the next answer.
#include "app/web/web.h"

#include "core/common/fileio.h"
#include "core/common/unicode.h"

namespace web {

// Lists the candidates in the order read_version tries them: for a package at /opt/a/b, first
// /opt/VERSION, then /opt/a/VERSION. The ".." parts are folded as text, without looking at the
// disk.
WebConfig installed_config(const std::filesystem::path& package) {
  return {package / "web",
          {(package / ".." / ".." / "VERSION").lexically_normal(), (package / ".." / "VERSION").lexically_normal()}};
}

// Any edition other than "mentor" maps to "student"; the result goes into the front page's query.
std::string frontend_edition() { return EDITION == "mentor" ? "advisor" : "student"; }

std::string read_version(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& file : candidates) {
    std::error_code ec;
    // A missing path or a failed lookup sets ec instead of throwing, so the search moves on.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::string text;
    try {
      text = fileio::read_file(file);
    } catch (const fileio::FileError&) {
      continue;  // unreadable: the next candidate
    }
    std::string v = uni::strip(text);
    const std::size_t first = v.find_first_not_of('v');
    // Drops every leading "v", so "v1.2" gives "1.2". An empty file or a lone "v" gives "", which
    // still ends the search; "unknown" needs every candidate to fail.
    v.erase(0, first == std::string::npos ? v.size() : first);
    return v;
  }
  return "unknown";
}

Json health_payload(const std::string& version) {
  Json modes = Json::array({"check", "fix", "profile"});
  if (SUPPORTS_ANNOTATE) modes.push_back("annotate");
  Json capabilities = Json::object();
  capabilities["modes"] = modes;
  capabilities["template_sources"] = Json::array({"docx"});
  capabilities["specs"] = Json::array();
  capabilities["refs_reformat"] = false;
  capabilities["add_comments"] = true;
  capabilities["batch"] = SUPPORTS_BATCH;
  capabilities["max_file_mb"] = 200;
  Json data = Json::object();
  data["app"] = "ZNT-Stu";
  data["version"] = version;
  data["edition"] = EDITION;
  data["edition_label"] = EDITION_LABEL;
  data["lang_default"] = "zh-CN";
  data["engine_ready"] = true;
  data["capabilities"] = capabilities;
  Json record = Json::object();
  record["ok"] = true;
  record["data"] = data;
  return record;
}

// Recurses through objects and arrays to put a space after each comma and colon, as in {"a": [1,
// 2]}.
std::string dump_spaced(const Json& value) {
  std::string out;
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ", ";
      first = false;
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + dump_spaced(item);
    }
    return out + '}';
  }
  if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + dump_spaced(value[i]);
    return out + ']';
  }
  // The replace handler substitutes invalid UTF-8, which a VERSION file may hold, where the
  // default would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace web
