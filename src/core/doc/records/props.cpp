// props.cpp: the property dict of a run or a paragraph (its keys in one string that copies
// share), the pool that lets equal dicts share it, its JSON form, and reading one key.
#include "core/doc/records/props.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace docx {

namespace {

// Doubles as the "no such key" result of key_index. With 19 keys, each index fits the single byte
// that encode writes for it.
constexpr std::size_t KEY_COUNT = std::size(PropDict::KEYS);

// Index of `key` in KEYS; KEY_COUNT when it is not a property key.
std::size_t key_index(std::string_view key) {
  for (std::size_t i = 0; i < KEY_COUNT; ++i)
    if (PropDict::KEYS[i] == key) return i;
  return KEY_COUNT;
}

// The entry at `at` and where the next one starts.
struct Decoded {
  std::size_t key;
  PropDict::Kind kind;
  std::string_view text;
  const char* next;
};

// Reads the entry that starts at `at`, which must be an entry's first byte and not the end of the
// string. For key "sz" with text "24" the bytes are 4, 1, 2, '2', '4', so `next` is at + 5.
Decoded decode(const char* at) {
  // Read as unsigned: where char is signed, a length byte of 0xFF would come out as -1 and miss
  // the test for the long form.
  const auto* u = reinterpret_cast<const unsigned char*>(at);
  std::uint32_t len = u[2];
  const char* text = at + 3;
  if (len == 0xFF) {
    // Copied out with memcpy because the four bytes follow a three-byte header and may not be
    // aligned for a uint32_t.
    std::memcpy(&len, at + 3, sizeof len);
    text += sizeof len;
  }
  return {u[0], static_cast<PropDict::Kind>(u[1]), std::string_view(text, len), text + len};
}

}  // namespace

// The entry's text views the shared string, so it is valid only while some dict still holds that
// string.
PropDict::Entry PropDict::iterator::operator*() const {
  const Decoded d = decode(at_);
  return {KEYS[d.key], d.kind, d.text};
}

PropDict::iterator& PropDict::iterator::operator++() {
  at_ = decode(at_).next;
  return *this;
}

// One static string stands in for every empty dict, so begin() and end() point into the same
// buffer and compare equal.
const std::string& PropDict::bytes() const {
  static const std::string EMPTY;
  return bytes_ ? *bytes_ : EMPTY;
}

void PropDict::encode(std::string& out, const Entry& e) {
  const std::size_t k = key_index(e.key);
  // Checked before anything is appended, so a refused entry leaves `out` as it was.
  if (k == KEY_COUNT) throw std::invalid_argument("not a property key: " + std::string(e.key));
  if (e.text.size() > UINT32_MAX) throw std::length_error("property value too long");
  out.push_back(static_cast<char>(k));
  out.push_back(static_cast<char>(e.kind));
  // Texts of 0 to 254 bytes store their length in one byte. A text of 255 bytes already needs the
  // marker and four more, since 255 is the marker itself.
  if (e.text.size() < LONG) {
    out.push_back(static_cast<char>(e.text.size()));
  } else {
    const auto len = static_cast<std::uint32_t>(e.text.size());
    out.push_back(static_cast<char>(LONG));
    out.append(reinterpret_cast<const char*>(&len), sizeof len);
  }
  out.append(e.text);
}

PropDict PropDict::of(std::span<const Entry> entries) {
  PropDict d;
  if (entries.empty()) return d;
  std::string bytes;
  for (const Entry& e : entries) encode(bytes, e);
  d.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  return d;
}

std::optional<PropDict::Entry> PropDict::find(std::string_view key) const {
  const std::size_t want = key_index(key);
  if (want == KEY_COUNT) return std::nullopt;
  const std::string& b = bytes();
  for (const char *at = b.data(), *end = at + b.size(); at != end;) {
    const Decoded d = decode(at);
    if (d.key == want) return Entry{KEYS[want], d.kind, d.text};
    at = d.next;
  }
  return std::nullopt;
}

// Builds a new string instead of changing the shared one, so other dicts holding the old bytes
// keep their values.
void PropDict::put(const Entry& e) {
  std::string bytes = this->bytes();
  encode(bytes, e);
  bytes_ = std::make_shared<const std::string>(std::move(bytes));
}

// An unknown key matches no entry and falls through to put, where encode throws.
void PropDict::set(const Entry& e) {
  const std::size_t want = key_index(e.key);
  const std::string& b = bytes();
  for (const char *at = b.data(), *end = at + b.size(); at != end;) {
    const Decoded d = decode(at);
    if (d.key == want) {
      // Rebuilt around the entry: its place stays, its length may change.
      std::string out(b.data(), at);
      encode(out, e);
      out.append(d.next, end);
      // The old string is released only here, after `e` has been encoded, so `e.text` may view
      // this dict's own bytes.
      bytes_ = std::make_shared<const std::string>(std::move(out));
      return;
    }
    at = d.next;
  }
  put(e);
}

// Looks dicts up by their encoded bytes, so the same entries in another order make a different
// dict.
PropDict PropPool::get(std::span<const PropDict::Entry> entries) {
  if (entries.empty()) return {};
  scratch_.clear();
  for (const PropDict::Entry& e : entries) PropDict::encode(scratch_, e);
  auto it = by_bytes_.find(scratch_);
  if (it != by_bytes_.end()) return it->second;
  PropDict d;
  d.bytes_ = std::make_shared<const std::string>(scratch_);
  // The key views the string that the stored dict keeps alive, not scratch_, which the next call
  // overwrites.
  by_bytes_.emplace(*d.bytes_, d);
  return d;
}

Json PropDict::to_json() const {
  Json j = Json::object();
  for (const Entry& e : *this) {
    // Indexing creates the member as null, which is already right for a null_value entry.
    Json& v = j[std::string(e.key)];
    if (e.kind == Kind::text) v = std::string(e.text);
    else if (e.kind != Kind::null_value) v = e.kind == Kind::on;
  }
  return j;
}

PropDict PropDict::from_json(const Json& j) {
  PropDict d;
  if (j.is_null()) return d;
  if (!j.is_object()) throw std::invalid_argument("a property dict is a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) d.put_text(it.key(), it->get_ref<const std::string&>());
    else if (it->is_null()) d.put_null(it.key());
    else if (it->is_boolean()) d.put_bool(it.key(), it->get<bool>());
    else throw std::invalid_argument("a property value is text, null or true/false: " + it.key());
  }
  return d;
}

std::string_view prop(const PropDict& d, std::string_view key) {
  const std::optional<PropDict::Entry> e = d.find(key);
  return e && e->kind == PropDict::Kind::text ? e->text : std::string_view();
}

bool prop_set(const PropDict& d, std::string_view key) {
  const std::optional<PropDict::Entry> e = d.find(key);
  return e && e->is_set();
}

std::optional<bool> prop_bold(const PropDict& d) {
  const std::optional<PropDict::Entry> e = d.find("bold");
  if (!e || (e->kind != PropDict::Kind::on && e->kind != PropDict::Kind::off)) return std::nullopt;
  return e->kind == PropDict::Kind::on;
}

std::string_view prop(const Json& d, std::string_view key) {
  if (!d.is_object()) return {};
  auto it = d.find(std::string(key));
  if (it == d.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

}  // namespace docx
