// vyk-web's own arguments: asked for its usage, the host answers and serves nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/web/web.h"

TEST(WebCli, HelpPrintsTheUsageAndServesNothing) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h", "--no-browser"}}) {
    SCOPED_TRACE(args[0]);
    std::ostringstream out;
    // A host that started serving would wait for Ctrl-C here and never return.
    EXPECT_EQ(web::main(args, out, web::WebConfig{"/nonexistent/web", {}}), 0);
    EXPECT_EQ(out.str().rfind("usage: vyk-web [--no-browser]\n", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find("serving"), std::string::npos);
  }
}
