// deliver.cpp: one submission, decided in the fixed order: e-mail, message, service,
// mail client.
#include "core/common/unicode.h"
#include "gui/feedback/feedback.h"
#include "gui/model/launcher.h"
#include "gui/model/palette.h"
#include "gui/texts.h"

namespace gui::feedback {

std::pair<std::string, std::string> deliver(const Settings& settings, Launcher& launcher, std::string_view email,
                                            std::string_view message, std::string_view version) {
  // Trimming comes first, so a message of blanks alone counts as empty, and the same trimmed texts
  // go to the service or the mail link.
  const std::string e = uni::strip(email), m = uni::strip(message);
  // The e-mail is optional: a blank one passes, and a wrong one is reported even when the message
  // is empty too.
  if (!e.empty() && !is_valid_email(e)) return {"invalid_email", ""};
  if (m.empty()) return {"empty", ""};
  if (post(settings, e, m, version)) return {"sent", ""};
  launcher.open(mailto_link(settings.mail_to, e, m));
  return {"mailto", ""};
}

StatusLook status_look(std::string_view status) {
  if (status == "invalid_email") return {text::FEEDBACK_INVALID_EMAIL, colour::ERRC};
  if (status == "empty") return {text::FEEDBACK_EMPTY, colour::ERRC};
  if (status == "sent") return {text::FEEDBACK_SENT, colour::OKC};
  // "mailto" and every status not named above end here.
  return {text::FEEDBACK_MAILTO, colour::MUTED};
}

}  // namespace gui::feedback
