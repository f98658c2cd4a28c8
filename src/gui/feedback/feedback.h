// feedback.h: a user's short message to the maker's service, with the mail client as the
// fallback. The decision and every piece of it are plain functions; the window only
// reads its two fields and shows the status this gives.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gui/model/settings.h"

namespace gui {
class Launcher;
}

namespace gui::feedback {

/// Where a submission goes and how long it may wait.
struct Settings {
  std::string endpoint;                          // the service's base address + "/api/feedback"
  std::optional<std::filesystem::path> ca_file;  // a CA file to trust instead of the system's store
  std::chrono::milliseconds timeout{std::chrono::seconds(8)};  // connection, and each wait for the answer
  std::string mail_to = std::string(setting::ABOUT_MAIL);  // the support address of the fallback
};

/// The loose e-mail check: one "@" between non-blank text, a dot with text on each side after it.
bool is_valid_email(std::string_view email);

/// The request body: {"email": …, "message": …, "app": …, "version": …} in that order, as
/// pure ASCII ("\u" escapes in lower case, surrogate pairs beyond U+FFFF).
std::string request_body(std::string_view email, std::string_view message, std::string_view version);

/// "mailto:<to>?subject=…&body=…"; the body is "From: <email>\n\n<message>", or the
/// message alone without an e-mail. Subject and body are percent-encoded.
std::string mailto_link(std::string_view to, std::string_view email, std::string_view message);

/// HTTPS POST of the body; true when the service accepted it: a 2xx answer whose body is
/// not JSON, or is an object whose "ok" is absent or true. Never throws.
bool post(const Settings& settings, std::string_view email, std::string_view message, std::string_view version);

/// One submission: ("invalid_email" | "empty" | "sent" | "mailto", ""). Both texts are
/// trimmed of Unicode white space first; "mailto" has asked `launcher` to open the link.
std::pair<std::string, std::string> deliver(const Settings& settings, Launcher& launcher, std::string_view email,
                                            std::string_view message, std::string_view version);

/// The status line's text and colour for a status.
struct StatusLook {
  std::string_view text, colour;
};
StatusLook status_look(std::string_view status);

}  // namespace gui::feedback
