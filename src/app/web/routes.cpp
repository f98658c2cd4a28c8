// routes.cpp: what the host answers. GET "/api/health" (query ignored, exact case) gets the
// health record; "/" is the front page; every other path is a static file below the web
// directory. A path that would leave that directory (a ".." segment, in any encoding) or is
// not an origin path is refused. HEAD looks up static files only; other methods are refused.
#include "app/web/detail.h"

#include <cctype>
#include <ctime>
#include <optional>
#include <utility>

#include "core/common/fileio.h"
#include "core/common/url.h"

namespace web::detail {

namespace {

const char* reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 501: return "Unsupported method";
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

// Status line, the server's own headers, then `headers` in the order given.
std::string head(int status, const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string out = "HTTP/1.0 " + std::to_string(status) + " " + reason_of(status) + "\r\n";
  out += "Server: vyk-web\r\nDate: " + http_date() + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  return out + "\r\n";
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
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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

std::string static_file(const std::string& target, const WebConfig& config, bool with_body) {
  if (target.empty() || target[0] != '/') return error_response(400, with_body);
  const auto file = file_below(config.web_dir, target);
  if (!file) return error_response(404, with_body);
  std::string bytes;
  try {
    bytes = fileio::read_file(*file);
  } catch (const fileio::FileError&) {
    return error_response(404, with_body);
  }
  return head(200, {{"Content-Type", content_type_of(*file)}, {"Content-Length", std::to_string(bytes.size())}}) +
         (with_body ? bytes : "");
}

}  // namespace

std::string error_response(int status, bool with_body) {
  const std::string page = "<!DOCTYPE html>\n<html><body><h1>" + std::to_string(status) + " " + reason_of(status) +
                           "</h1></body></html>\n";
  return head(status, {{"Content-Type", "text/html; charset=utf-8"},
                       {"Content-Length", std::to_string(page.size())},
                       {"Connection", "close"}}) +
         (with_body ? page : "");
}

std::string respond(const Request& req, const WebConfig& config) {
  if (req.method == "HEAD") return static_file(req.target, config, false);
  if (req.method != "GET") return error_response(501, true);
  if (req.target.substr(0, req.target.find('?')) == "/api/health") {
    const std::string body = dump_spaced(health_payload(read_version(config.version_files)));
    return head(200, {{"Content-Type", "application/json; charset=utf-8"},
                      {"Content-Length", std::to_string(body.size())},
                      {"Cache-Control", "no-store"}}) +
           body;
  }
  // The front page is the index file itself, not a redirect.
  if (req.target == "/") return static_file("/index.html?edition=" + frontend_edition(), config, true);
  return static_file(req.target, config, true);
}

}  // namespace web::detail
