// Feedback: the e-mail check, the ASCII body, the mailto link, and whole submissions
// against a loopback HTTPS service answering in every way the decision distinguishes.
#include "gui/feedback/feedback.h"

#include <gtest/gtest.h>

#include <mutex>

#include "loopback_tls.h"
#include "../../support/recording_launcher.h"

namespace {

using namespace gui;
using namespace std::chrono_literals;

// Pins the text helpers by exact strings, then runs deliver against a TLS server shared by the
// FeedbackService tests. Its routes differ in status and body, and settings selects one through
// the endpoint path. The replying handlers copy the request into static fields under mu_, because
// they run on server threads, and the tests compare those fields with what request_body builds.
// RecordingLauncher keeps the mail link, so a fallback shows as an entry in opened.
TEST(FeedbackEmail, LooseCheck) {
  // The refused rows cover the rules: exactly one @, text before it, a dot after it with text on
  // both sides, and no white space, U+3000 included.
  const struct {
    const char* email;
    bool ok;
  } CASES[] = {
      {"a@b.cn", true},        {"张三@学校.中国", true}, {"a.b@c.d.e", true},  {"", false},
      {"ab.cn", false},        {"a@bcn", false},         {"a@b.", false},       {"a@@b.cn", false},
      {"a@b@c.cn", false},     {"a b@c.cn", false},      {"a@b\u3000.cn", false}, {"@b.cn", false},
      {"a@.cn", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.email);
    EXPECT_EQ(feedback::is_valid_email(c.email), c.ok);
  }
}

TEST(FeedbackBody, PureAsciiJsonInMemberOrder) {
  EXPECT_EQ(feedback::request_body("", "你好", "1.3.170"),
            R"({"email": "", "message": "\u4f60\u597d", "app": "vyk-student", "version": "1.3.170"})");
  // For U+1F600, subtracting 0x10000 leaves 0xF600; its upper ten bits, 0x3D, give d83d and its
  // lower ten, 0x200, give de00. DEL is escaped although it is ASCII.
  const struct {
    const char* name;
    const char* message;
    const char* want;
  } CASES[] = {
      {"beyond U+FFFF: a surrogate pair", "\U0001F600", R"(\ud83d\ude00)"},
      {"quotes and backslashes", "a\"b\\c", R"(a\"b\\c)"},
      {"short escapes", "\n\r\t\b\f", R"(\n\r\t\b\f)"},
      {"other controls and DEL", "\x01\x7f", R"(\u0001\u007f)"},
      {"full-width space", "\u3000", R"(\u3000)"},
      {"printable ASCII as it is", " ~/", " ~/"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(feedback::request_body("", c.message, ""),
              std::string(R"({"email": "", "message": ")") + c.want + R"(", "app": "vyk-student", "version": ""})");
  }
}

TEST(FeedbackMailto, PercentEncodedSubjectAndBody) {
  // With an address the body opens with a From line and a blank line; without one, as below, it is
  // the message alone. The @ and the colon are encoded, a slash is not.
  EXPECT_EQ(feedback::mailto_link("s@x.invalid", "a@b.cn", "hi there\nok"),
            "mailto:s@x.invalid?subject=Varnel%20%E7%94%A8%E6%88%B7%E5%8F%8D%E9%A6%88"
            "&body=From%3A%20a%40b.cn%0A%0Ahi%20there%0Aok");
  EXPECT_EQ(feedback::mailto_link("s@x.invalid", "", "a/b_c.d-e~f"),
            "mailto:s@x.invalid?subject=Varnel%20%E7%94%A8%E6%88%B7%E5%8F%8D%E9%A6%88&body=a/b_c.d-e~f");
}

class FeedbackService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new loopback::TlsServer;
    auto& r = server_->routes();
    auto reply = [](int status, std::string body) {
      // Status and body are captured by value because the handler runs long after reply has
      // returned.
      return [status, body](const httplib::Request& req, httplib::Response& res) {
        {
          std::lock_guard lock(mu_);
          last_body_ = req.body;
          last_agent_ = req.get_header_value("User-Agent");
          last_type_ = req.get_header_value("Content-Type");
        }
        res.status = status;
        res.set_content(body, "application/json");
      };
    };
    r.Post("/ok/api/feedback", reply(200, R"({"ok": true})"));
    r.Post("/no_ok/api/feedback", reply(200, R"({"id": 7})"));
    r.Post("/empty/api/feedback", reply(200, ""));
    r.Post("/text/api/feedback", reply(200, "thanks"));
    r.Post("/false/api/feedback", reply(200, R"({"ok": false})"));
    r.Post("/null/api/feedback", reply(200, R"({"ok": null})"));
    r.Post("/list/api/feedback", reply(200, "[1]"));
    r.Post("/e404/api/feedback", reply(404, R"({"ok": true})"));
    r.Post("/e500/api/feedback", reply(500, ""));
    // Sleeps past the 1 s timeout in settings, so the client gives up first. It records nothing,
    // which leaves the last_ fields as an earlier route set them.
    r.Post("/hang/api/feedback", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(3s);
      res.set_content("{}", "application/json");
    });
    server_->start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static feedback::Settings settings(const std::string& route) {
    feedback::Settings s;
    s.endpoint = server_->base() + "/" + route + "/api/feedback";
    s.ca_file = server_->cert();
    s.timeout = 1s;
    s.mail_to = "support@x.invalid";
    return s;
  }

  static inline loopback::TlsServer* server_ = nullptr;
  static inline std::mutex mu_;
  static inline std::string last_body_, last_agent_, last_type_;
};

TEST_F(FeedbackService, AnswersDecideBetweenSentAndTheMailClient) {
  // A 200 counts as sent unless its JSON says otherwise: an empty or non-JSON body and an object
  // without ok pass, while false, null or a list do not. The status outranks the body, so e404
  // fails despite its true. The route "missing" is not registered and gets the server's own 404.
  const struct {
    const char* route;
    const char* want;
  } CASES[] = {
      {"ok", "sent"},       {"no_ok", "sent"},    {"empty", "sent"},   {"text", "sent"},
      {"false", "mailto"},  {"null", "mailto"},   {"list", "mailto"},  {"e404", "mailto"},
      {"e500", "mailto"},   {"hang", "mailto"},   {"missing", "mailto"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.route);
    RecordingLauncher launcher;
    const auto [status, detail] = feedback::deliver(settings(c.route), launcher, " a@b.cn ", "  你好\n", "1.3.170");
    EXPECT_EQ(status, c.want);
    EXPECT_EQ(detail, "");
    if (status == "mailto") {
      ASSERT_EQ(launcher.opened.size(), 1u);
      EXPECT_EQ(launcher.opened[0], feedback::mailto_link("support@x.invalid", "a@b.cn", "你好"));
    } else {
      EXPECT_TRUE(launcher.opened.empty());
    }
  }
  std::lock_guard lock(mu_);
  // These values come from e500, the last route in the table that records; all cases send the same
  // texts, so the order does not affect the result.
  EXPECT_EQ(last_body_, feedback::request_body("a@b.cn", "你好", "1.3.170")) << "trimmed texts are sent";
  EXPECT_EQ(last_agent_, "vyk-desktop/1.3.170");
  EXPECT_EQ(last_type_, "application/json");
}

TEST_F(FeedbackService, RefusedConnectionAndUntrustedCertificateFallBackToMail) {
  RecordingLauncher launcher;
  feedback::Settings refused = settings("ok");
  refused.endpoint = "https://127.0.0.1:1/api/feedback";
  EXPECT_EQ(feedback::deliver(refused, launcher, "", "x", "1").first, "mailto");
  feedback::Settings untrusted = settings("ok");
  untrusted.ca_file.reset();  // the system's store does not know the test certificate
  EXPECT_EQ(feedback::deliver(untrusted, launcher, "", "x", "1").first, "mailto");
  // Both attempts share one launcher, so two entries mean that each of them opened the mail client
  // once.
  EXPECT_EQ(launcher.opened.size(), 2u);
}

TEST_F(FeedbackService, InvalidOrEmptyInputSendsNothing) {
  // The address is judged before the message: "no-at" with an empty message gives invalid_email,
  // not empty. An address of spaces counts as left out, and U+3000 is trimmed from a message like
  // ordinary white space.
  const struct {
    const char* name;
    const char* email;
    const char* message;
    const char* want;
  } CASES[] = {
      {"invalid e-mail comes first", "no-at", "", "invalid_email"},
      {"blank e-mail is no e-mail", "   ", "\u3000\n ", "empty"},
      {"invalid e-mail with a message", "a@b", "hello", "invalid_email"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    {
      // Clears what an earlier test posted, which would otherwise look like a post from this case.
      // The inner block frees the mutex before deliver, since a handler would need it and the lock
      // below takes it again.
      std::lock_guard lock(mu_);
      last_body_.clear();
    }
    RecordingLauncher launcher;
    EXPECT_EQ(feedback::deliver(settings("ok"), launcher, c.email, c.message, "1").first, c.want);
    EXPECT_TRUE(launcher.opened.empty());
    std::lock_guard lock(mu_);
    EXPECT_EQ(last_body_, "") << "nothing was posted";
  }
}

TEST(FeedbackStatus, EachStatusHasItsTextAndColour) {
  EXPECT_EQ(feedback::status_look("invalid_email").text, "邮箱格式不对，请检查一下（也可留空）。");
  EXPECT_EQ(feedback::status_look("empty").colour, "#a0402f");
  EXPECT_EQ(feedback::status_look("sent").colour, "#5f7d5c");
  EXPECT_EQ(feedback::status_look("mailto").text, "网络没通，已帮你打开邮件客户端，直接发送即可。");
  EXPECT_EQ(feedback::status_look("mailto").colour, "#666666");
}

}  // namespace
