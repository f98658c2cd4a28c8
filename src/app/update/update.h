// update.h: the update check. Asks the maker's service, over HTTPS with verification always
// on, whether a newer version of the program exists, and turns the answer into a
// `version_info`. Every network, TLS, HTTP or JSON fault ends with no update offered.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace update {

inline constexpr std::string_view VERSION_PATH = "/api/version";
/// The product id sent as "product"; the feedback submission sends the same id.
inline constexpr std::string_view DEFAULT_PRODUCT = "vyk-student";
/// The only request header the check sets; its version part is fixed, not the program's.
inline constexpr std::string_view USER_AGENT = "vyk-desktop/1.0";
/// The longest wait: for the connection (name, TCP and TLS), and then for each next piece
/// of the reply.
inline constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{std::chrono::seconds(4)};
/// The longest whole request, redirects included: a server that keeps sending a byte now
/// and then is dropped here.
inline constexpr std::chrono::milliseconds DEFAULT_REQUEST_LIMIT{std::chrono::seconds(10)};
/// A reply body larger than this is a failure, not a reply.
inline constexpr std::size_t MAX_BODY_BYTES = 1u << 20;

/// Where the check asks and whom it trusts.
struct UpdateSettings {
  std::string api_base;  // scheme and host of the maker's service, no "/" at the end
  std::string own_host;  // the maker's own domain, lower case
  std::optional<std::filesystem::path> ca_file;  // "cacert.pem" beside the program, if any
  std::chrono::milliseconds timeout = DEFAULT_TIMEOUT;  // connection, and each wait on the reply
  std::chrono::milliseconds request_limit = DEFAULT_REQUEST_LIMIT;  // the whole request
};

/// The build's settings with the CA file the caller found ("cacert.pem" among the
/// resources). A test build (VYK_UPDATE_SETTINGS_FROM_ENV) takes VYK_API_BASE, VYK_OWN_HOST
/// and VYK_CA_FILE from the environment where they are set.
UpdateSettings build_settings(std::optional<std::filesystem::path> ca_file);
/// Replaces the service address, the own domain and the CA file by VYK_API_BASE,
/// VYK_OWN_HOST and VYK_CA_FILE where they are set; for test builds only.
void apply_env_settings(UpdateSettings& settings);
/// The same with "cacert.pem" as the resource locator finds it.
UpdateSettings build_settings();

/// A fetched JSON value, or the reason there is none.
struct JsonReply {
  std::optional<Json> value;
  std::string error;  // "" when `value` is set; "HTTP 503" for an error status without JSON
};

/// The CA file when it is a regular file holding at least one certificate; nullopt
/// otherwise, which leaves verification against the system's store in force.
std::optional<std::filesystem::path> usable_ca_file(const std::optional<std::filesystem::path>& ca_file);

/// GET of api_base + path: no proxy, HTTPS only (redirects too), certificate and host name
/// verified, no wait longer than `timeout`, the whole within `request_limit`, body capped
/// at MAX_BODY_BYTES, decoded as UTF-8 with invalid bytes dropped and
/// parsed as JSON. An error status whose body is JSON gives that JSON like a success.
JsonReply http_get_json(const UpdateSettings& settings, std::string_view path);

/// The version endpoint's reply when it is a JSON object; nullopt otherwise.
std::optional<Json> check_latest_version(const UpdateSettings& settings);

/// Whether a reply is the maker's own: an object whose "download_url" is an https address on
/// `own_host` or one of its subdomains, and whose version, where given, is text.
bool version_is_ours(const Json& info, std::string_view own_host);

/// "1.3.134" -> {1, 3, 134}; a part that is no whole number (sign and white space allowed)
/// counts 0; "" -> {0}; "2..1" -> {2, 0, 1}.
std::vector<long long> parse_version_tuple(std::string_view v);

/// What the desktop offers. When the reply is not ours, the three values are empty.
struct version_info {
  std::optional<std::string> latest_version;
  std::optional<std::string> download_url;
  Json min_version;  // passed through as it came; null when absent
  bool update_available = false;
};

/// The record for `reply` (nullopt: no reply) against the running version: an update is
/// available only when the reply's version is strictly greater, compared number by number.
version_info version_info_from(const std::optional<Json>& reply, std::string_view current_version,
                               std::string_view own_host);

}  // namespace update
