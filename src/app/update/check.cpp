// check.cpp: the call of the version endpoint and the build's settings for it.
#include "app/update/update.h"

#include <cstdlib>

#include "app/assetpath/assetpath.h"
#include "core/common/url.h"

#ifndef VYK_API_BASE
#define VYK_API_BASE "https://api.vyk.invalid"
#endif
#ifndef VYK_OWN_HOST
#define VYK_OWN_HOST "vyk.invalid"
#endif

namespace update {

UpdateSettings build_settings(std::optional<std::filesystem::path> ca_file) {
  UpdateSettings s{VYK_API_BASE, VYK_OWN_HOST, std::move(ca_file)};
#ifdef VYK_UPDATE_SETTINGS_FROM_ENV
  // Test builds only: point the check at a service started by the test.
  if (const char* v = std::getenv("VYK_API_BASE")) s.api_base = v;
  if (const char* v = std::getenv("VYK_OWN_HOST")) s.own_host = v;
  if (const char* v = std::getenv("VYK_CA_FILE")) s.ca_file = std::filesystem::path(v);
#endif
  return s;
}

UpdateSettings build_settings() {
  std::optional<std::filesystem::path> ca_file;
  if (auto found = assetpath::find_asset("cacert.pem")) ca_file = *found;
  return build_settings(std::move(ca_file));
}

std::optional<Json> check_latest_version(const UpdateSettings& settings) {
  const std::string path = std::string(VERSION_PATH) + "?product=" + url::percent_encode(DEFAULT_PRODUCT);
  JsonReply reply = http_get_json(settings, path);
  if (!reply.error.empty() || !reply.value || !reply.value->is_object()) return std::nullopt;
  return std::move(reply.value);
}

}  // namespace update
