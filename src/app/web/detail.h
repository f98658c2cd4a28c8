// detail.h: the request routing that the server's connections share.
#pragma once

#include <string>

#include "app/web/web.h"

namespace web::detail {

struct Request {
  std::string method;
  std::string target;  // as received: path, query and all
};

/// The whole answer to one request, status line to body (none for HEAD).
std::string respond(const Request& req, const WebConfig& config);

/// A status-only answer with a short page, for requests that cannot be read or routed.
std::string error_response(int status, bool with_body);

}  // namespace web::detail
