// spec_section.cpp: the profile's requirement section: the comment requirements per
// category with the comments as the authority, the required margins, and one slot per
// category that the checks and the fixer read.
#include "format_profile.h"

#include <array>

namespace format_profile {

static const std::array<const char*, 21> SPEC_SLOTS = {
    "h1",       "h2",     "h3",         "body",   "abstract", "abstract_title",    "keywords",
    "toc",      "reference", "reference_heading", "figure", "table", "footnote", "title",
    "conclusion", "ack",  "ack_title",  "appendix", "appendix_title", "en_abstract", "en_keywords"};

static const char* const SPEC_NOTE =
    "以下规范来自模板批注（用户明确要求以批注写明的要求为准），已覆盖并优先于样式定义中的同名项。";

Json _build_spec(const docx::comment_specs& specs) {
  auto member = [&](const char* key) -> Json {
    if (!specs.is_object()) return nullptr;
    auto it = specs.find(key);
    return it == specs.end() ? Json(nullptr) : *it;
  };
  Json cats = member("cats");
  if (!cats.is_object()) cats = Json::object();
  Json count = member("count");
  Json page = member("page");

  Json out = Json::object();
  out["authoritative_source"] = "comments";
  out["comment_count"] = count.is_number_integer() ? count : Json(0);
  out["note"] = SPEC_NOTE;
  out["page"] = page;
  out["cats"] = cats;
  for (const char* slot : SPEC_SLOTS) {
    auto it = cats.find(slot);
    out[slot] = it == cats.end() ? Json(nullptr) : *it;
  }
  return out;
}

}  // namespace format_profile
