// http_get.cpp: the one HTTPS GET of the update check, through libcurl. Verification of the
// peer and its host name is always on: a CA file that is missing or holds no certificate
// leaves the system's store in force, never no verification. No proxy is used, redirects
// may lead to https only, a reply body is capped, no wait on the server lasts longer than
// the time-out and the whole request has a limit of its own.
#include "app/update/update.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "core/common/unicode.h"

namespace update {

namespace {

using Clock = std::chrono::steady_clock;

struct Body {
  std::string bytes;
  bool too_large = false;
  Clock::time_point last_bytes{};  // when the server last sent something (headers or body)
};

std::size_t note_header(char*, std::size_t size, std::size_t count, void* user) {
  static_cast<Body*>(user)->last_bytes = Clock::now();
  return size * count;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  Body& body = *static_cast<Body*>(user);
  body.last_bytes = Clock::now();
  const std::size_t n = size * count;
  if (body.bytes.size() + n > MAX_BODY_BYTES) {
    body.too_large = true;
    return 0;  // ends the transfer with a write error
  }
  body.bytes.append(data, n);
  return n;
}

// The text with every byte that is not part of well-formed UTF-8 dropped.
std::string drop_invalid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t start = pos;
    const char32_t cp = uni::next_cp(s, pos);
    const bool malformed = cp == 0xFFFD && s.substr(start, pos - start) != "\xEF\xBF\xBD";
    if (!malformed) out.append(s.substr(start, pos - start));
  }
  return out;
}

std::optional<Json> parse_json(const std::string& body) {
  try {
    return js::parse(drop_invalid_utf8(body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs the transfer so that no wait on the server lasts longer than `wait_limit`. The
// connection (name, TCP and TLS) is bounded by libcurl's connection time-out; once it
// stands, the time since the server last sent anything is measured here, so that a
// silent server is dropped after `wait_limit` rather than at the next whole second of a
// speed check. The whole request is bounded by libcurl's overall time-out.
CURLcode perform_bounded(CURL* h, const Body& body, std::chrono::milliseconds wait_limit, std::string& error) {
  constexpr std::chrono::milliseconds LONGEST_POLL{200};
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK) return curl_easy_perform(h);
  CURLcode result = CURLE_OK;
  Clock::time_point waiting_since{};
  for (int running = 1;;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
      break;
    }
    const Clock::time_point now = Clock::now();
    if (waiting_since == Clock::time_point{}) {
      curl_off_t connected_us = 0;
      curl_easy_getinfo(h, CURLINFO_APPCONNECT_TIME_T, &connected_us);
      if (connected_us > 0 || body.last_bytes != Clock::time_point{}) waiting_since = now;
    }
    auto poll_for = LONGEST_POLL;
    if (waiting_since != Clock::time_point{}) {
      waiting_since = std::max(waiting_since, body.last_bytes);
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - waiting_since);
      if (waited >= wait_limit) {
        error = "no reply from the server for " + std::to_string(wait_limit.count()) + " ms";
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
      poll_for = std::clamp(wait_limit - waited, std::chrono::milliseconds(1), LONGEST_POLL);
    }
    curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(poll_for.count()), nullptr);
  }
  curl_multi_remove_handle(multi.get(), h);
  return result;
}

}  // namespace

std::optional<std::filesystem::path> usable_ca_file(const std::optional<std::filesystem::path>& ca_file) {
  std::error_code ec;
  if (!ca_file || !std::filesystem::is_regular_file(*ca_file, ec)) return std::nullopt;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(ca_file->c_str(), "r"), BIO_free);
  if (!bio) {
    ERR_clear_error();
    return std::nullopt;
  }
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr);
  int certificates = 0;
  if (infos) {
    for (int i = 0; i < sk_X509_INFO_num(infos); ++i)
      if (sk_X509_INFO_value(infos, i)->x509) ++certificates;
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
  }
  ERR_clear_error();
  if (certificates == 0) return std::nullopt;
  return ca_file;
}

JsonReply http_get_json(const UpdateSettings& settings, std::string_view path) {
  init_curl_once();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return {std::nullopt, "cannot start an HTTP client"};
  CURL* h = curl.get();
  const std::string address = settings.api_base + std::string(path);
  const std::string agent(USER_AGENT);
  const long timeout_ms = static_cast<long>(settings.timeout.count());
  char error_text[CURL_ERROR_SIZE] = "";
  Body body;

  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // neither system nor environment proxies
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (auto ca = usable_ca_file(settings.ca_file)) {
    curl_easy_setopt(h, CURLOPT_CAINFO, ca->c_str());
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);  // that file alone: the system's store is not added
  }
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.request_limit.count()));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, note_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &body);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);

  std::string stalled;
  const CURLcode rc = perform_bounded(h, body, settings.timeout, stalled);
  if (body.too_large) return {std::nullopt, "reply larger than " + std::to_string(MAX_BODY_BYTES) + " bytes"};
  if (!stalled.empty()) return {std::nullopt, stalled};
  if (rc != CURLE_OK) return {std::nullopt, error_text[0] ? error_text : curl_easy_strerror(rc)};

  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  std::optional<Json> value = parse_json(body.bytes);
  if (value) return {std::move(value), ""};
  if (status < 200 || status > 299) return {std::nullopt, "HTTP " + std::to_string(status)};
  return {std::nullopt, "reply is not JSON"};
}

}  // namespace update
