// settings.h: values a build sets for its own maker: support contacts, the web site,
// the service address. This tree carries reserved ".invalid" names, which no reader
// can mistake for a real contact; a release build replaces them here.
#pragma once

#include <string>
#include <string_view>

namespace gui::setting {

inline constexpr std::string_view WECHAT_NAME = "support.invalid";
inline constexpr std::string_view WECHAT_ID = "support-id.invalid";
inline constexpr std::string_view ABOUT_MAIL = "support@example.invalid";
inline constexpr std::string_view OFFICIAL_SITE = "https://www.example.invalid/";
inline constexpr std::string_view OFFICIAL_SITE_TEXT = "www.example.invalid";
inline constexpr std::string_view SERVICE_BASE = "https://api.example.invalid";
inline constexpr std::string_view FEEDBACK_PATH = "/api/feedback";
/// Where the feedback is submitted: the service's base address and its path.
inline std::string feedback_endpoint() { return std::string(SERVICE_BASE) + std::string(FEEDBACK_PATH); }
/// Support-contact image: the placeholder the asset generator writes.
inline constexpr std::string_view QRCODE_FILE = "qrcode.png";

inline constexpr std::string_view APP_SHORTCUT_NAME = "Varnel";
inline constexpr std::string_view SHORTCUT_FLAG_TAG = "Parvellum";
/// The desktop runs on Linux: Windows-only notes and features stay off.
inline constexpr bool IS_WINDOWS = false;

}  // namespace gui::setting
