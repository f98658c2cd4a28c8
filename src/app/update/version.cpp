// version.cpp: whether a reply belongs to this product, version numbers as sequences of
// integers, and the record the desktop offers.
#include "app/update/update.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/common/unicode.h"

namespace update {

// The host of an https address, lower case; "" for any other address. The authority ends at
// the first "/", "\" (which browsers read as "/"), "?" or "#"; user information and port go.
static std::string https_host(std::string_view address) {
  const std::string lower = uni::lower(address);
  constexpr std::string_view SCHEME = "https://";
  if (lower.compare(0, SCHEME.size(), SCHEME) != 0) return "";
  std::string authority = lower.substr(SCHEME.size());
  authority = authority.substr(0, authority.find_first_of("/\\?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos &&
                                                      authority.find_first_not_of("0123456789", colon + 1) ==
                                                          std::string::npos)
    authority.erase(colon);
  return authority;
}

static bool is_own_host(const std::string& host, std::string_view own_host) {
  if (own_host.empty() || host.empty()) return false;
  if (host == own_host) return true;
  return host.size() > own_host.size() + 1 && host.compare(host.size() - own_host.size(), own_host.size(), own_host) == 0 &&
         host[host.size() - own_host.size() - 1] == '.';
}

// The version a reply names: "latest_version" unless it is absent, null or "", else "version".
static const Json* named_version(const Json& info) {
  const Json* latest = js::find_member(info, "latest_version");
  if (latest && !latest->is_null() && !(latest->is_string() && latest->get<std::string>().empty())) return latest;
  return js::find_member(info, "version");
}

bool version_is_ours(const Json& info, std::string_view own_host) {
  if (!info.is_object()) return false;
  const Json* url = js::find_member(info, "download_url");
  if (!url || !url->is_string()) return false;
  const Json* version = named_version(info);
  if (version && !version->is_null() && !version->is_string()) return false;
  return is_own_host(https_host(url->get<std::string>()), uni::lower(own_host));
}

std::vector<long long> parse_version_tuple(std::string_view v) {
  std::vector<long long> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = v.find('.', start);
    const std::string part = uni::strip(v.substr(start, dot == std::string_view::npos ? v.npos : dot - start));
    std::string_view digits = part;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    long long n = 0;
    const bool whole = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (whole && std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc{})
      n = std::numeric_limits<long long>::max();  // a number too long to hold still outranks every other
    parts.push_back(whole ? (negative ? -n : n) : 0);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

version_info version_info_from(const std::optional<Json>& reply, std::string_view current_version,
                               std::string_view own_host) {
  version_info info;
  if (!reply || !version_is_ours(*reply, own_host)) return info;
  if (const Json* v = named_version(*reply); v && v->is_string()) info.latest_version = v->get<std::string>();
  info.download_url = reply->at("download_url").get<std::string>();
  if (const Json* min = js::find_member(*reply, "min_version")) info.min_version = *min;
  if (info.latest_version && !info.latest_version->empty())
    info.update_available = parse_version_tuple(*info.latest_version) > parse_version_tuple(current_version);
  return info;
}

}  // namespace update
