// routes.cpp: what the host answers. Only a request whose `Host` names this host by a
// loopback name is answered, so that a page of another site whose name was made to point
// at 127.0.0.1 (DNS rebinding) reads nothing here. GET "/api/health" (query ignored, exact
// case) gets the health record; "/" is the front page; every other path is a static file
// below the web directory. A path that would leave that directory (a ".." segment, in any
// encoding) or is not an origin path is refused. HEAD looks up static files only; other
// methods are refused.
#include "app/web/detail.h"

#include <ctime>
#include <optional>
#include <utility>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/common/url.h"

namespace web::detail {

namespace {

const char* reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 414: return "URI Too Long";
    case 421: return "Misdirected Request";
    case 501: return "Not Implemented";
    default: return "Error";
  }
}

std::string http_date() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

// The status of the refusal of `req`, 0 when it is answered. The host listens on
// 127.0.0.1 only, so its names are that address and "localhost", each with its port.
// HTTP/1.0 has no `Host`, and a browser never leaves it out, so a request of that version
// without one is answered; HTTP/1.1 makes it required.
int refusal_of(const httplib::Request& req, int port) {
  if (!req.has_header("Host")) return req.version == "HTTP/1.0" ? 0 : 400;
  const std::string host = uni::lower(req.get_header_value("Host"));
  const std::string suffix = ":" + std::to_string(port);
  if (req.get_header_value_count("Host") != 1 || (host != "127.0.0.1" + suffix && host != "localhost" + suffix))
    return 421;
  if (req.method != "GET" && req.method != "HEAD") return 501;
  return 0;
}

std::string content_type_of(const std::filesystem::path& file) {
  static const std::pair<const char*, const char*> TYPES[] = {
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"}, {".json", "application/json"}, {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".gif", "image/gif"}, {".ico", "image/x-icon"}, {".webp", "image/webp"}, {".woff", "font/woff"},
      {".woff2", "font/woff2"}, {".wasm", "application/wasm"}, {".map", "application/json"},
  };
  const std::string ext = uni::lower(file.extension().string());
  for (const auto& [e, type] : TYPES)
    if (ext == e) return type;
  return "application/octet-stream";
}

// The file a request path names below `root`, or nullopt when the path is refused. The
// query and fragment take no part; "." and empty segments are skipped.
std::optional<std::filesystem::path> file_below(const std::filesystem::path& root, std::string_view target) {
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  const std::string decoded = url::percent_decode(path);
  if (decoded.empty() || decoded[0] != '/' || decoded.find('\0') != std::string::npos) return std::nullopt;
  std::filesystem::path file = root;
  std::size_t start = 1;
  while (start <= decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    const std::string segment = decoded.substr(start, end - start);
    start = end + 1;
    if (segment == "..") return std::nullopt;
    if (segment.empty() || segment == ".") continue;
    file /= segment;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    if (decoded.back() != '/') return std::nullopt;
    file /= "index.html";
  }
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

void static_file(const std::string& target, const WebConfig& config, httplib::Response& res) {
  if (target.empty() || target[0] != '/') {
    res.status = 400;
    return;
  }
  res.status = 404;
  const auto file = file_below(config.web_dir, target);
  if (!file) return;
  try {
    res.set_content(fileio::read_file(*file), content_type_of(*file));
  } catch (const fileio::FileError&) {
    return;
  }
  res.status = 200;
}

}  // namespace

void answer(const httplib::Request& req, httplib::Response& res, const WebConfig& config, int port) {
  if (const int refusal = refusal_of(req, port)) {
    res.status = refusal;
    return;
  }
  // Answers are whole (the server drops a request's ranges); the library would otherwise
  // offer byte ranges in the answer to a HEAD request.
  if (req.method == "HEAD") res.set_header("Accept-Ranges", "none");
  // The path as received, before the library decoded it.
  const std::string& target = req.target;
  if (req.method == "GET" && target.substr(0, target.find('?')) == "/api/health") {
    res.status = 200;
    res.set_content(dump_spaced(health_payload(read_version(config.version_files))),
                    "application/json; charset=utf-8");
    res.set_header("Cache-Control", "no-store");
    return;
  }
  // The front page is the index file itself, not a redirect.
  if (req.method == "GET" && target == "/") return static_file("/index.html?edition=" + frontend_edition(), config, res);
  static_file(target, config, res);
}

void add_error_page(httplib::Response& res) {
  if (!res.body.empty()) return;
  res.set_content("<!DOCTYPE html>\n<html><body><h1>" + std::to_string(res.status) + " " + reason_of(res.status) +
                      "</h1></body></html>\n",
                  "text/html; charset=utf-8");
}

void add_server_headers(httplib::Response& res) {
  res.set_header("Server", "vyk-web");
  res.set_header("Date", http_date());
}

}  // namespace web::detail
