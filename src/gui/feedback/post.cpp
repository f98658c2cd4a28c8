// post.cpp: the one HTTPS POST of a submission, through libcurl. Certificate and host
// name are always verified; the environment's proxy settings apply.
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "app/update/update.h"
#include "core/common/json.h"
#include "gui/feedback/feedback.h"
#include "gui/texts.h"

namespace gui::feedback {

static std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  std::string& body = *static_cast<std::string*>(user);
  const std::size_t n = size * count;
  if (body.size() + n > update::MAX_BODY_BYTES) return 0;
  body.append(data, n);
  return n;
}

// What an accepted answer looks like: anything but JSON, or an object whose "ok" is
// absent or true. A list, a number or an "ok" of false, null, 0 or "" is a refusal.
static bool accepted(const std::string& body) {
  Json value;
  try {
    value = js::parse(body);
  } catch (const std::exception&) {
    return true;
  }
  if (!value.is_object()) return false;
  const Json* ok = js::find_member(value, "ok");
  return !ok || js::truthy(*ok);
}

bool post(const Settings& settings, std::string_view email, std::string_view message, std::string_view version) {
  try {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    CURL* h = curl.get();
    const std::string body = request_body(email, message, version);
    const std::string agent = text::fill(text::FEEDBACK_USER_AGENT, {version});
    const long timeout_s = std::max(1L, static_cast<long>((settings.timeout.count() + 999) / 1000));
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
    std::string answer;

    curl_easy_setopt(h, CURLOPT_URL, settings.endpoint.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (auto ca = update::usable_ca_file(settings.ca_file)) {
      curl_easy_setopt(h, CURLOPT_CAINFO, ca->c_str());
      curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.timeout.count()));
    // Each wait for the answer is bounded: less than one byte a second for the time-out fails.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout_s);
    // The sent body counts as progress there, so a service that takes the request and then
    // never answers is bounded as a whole: the connection's wait plus the answer's.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 2 * static_cast<long>(settings.timeout.count()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);

    if (curl_easy_perform(h) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return false;
    return accepted(answer);
  } catch (...) {
    return false;
  }
}

}  // namespace gui::feedback
