/*
 * Builds store page addresses from a host setting, a fixed path and an encoded id. Both page
 * methods go through StorePage, which checks the host and then the id, and logs the setting to
 * correct before it returns nothing. A slash in the host is refused, and a "&" in the id is
 * encoded, so neither setting spills into another part of the address.
 */
#include "game/menu/StoreLinks.h"

#include <cctype>

#include "engine/core/Log.h"

namespace game {

namespace {

// The range test comes first so that bytes of a multi-byte UTF-8 character are not taken for
// letters under some locale.
bool IsUnreserved(unsigned char c) {
  return (c < 0x80 && std::isalnum(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsLabelCharacter(unsigned char c) { return (c < 0x80 && std::isalnum(c)) || c == '-'; }

std::optional<std::string> StorePage(std::string_view host, std::string_view path, std::string_view id,
                                     std::string_view idSetting) {
  if (!StoreLinks::IsValidHost(host)) {
    engine::Log::Error("store link: the store host \"" + std::string(host) +
                       "\" is no host name; set StoreHost on the menu");
    return std::nullopt;
  }
  if (id.empty()) {
    engine::Log::Error("store link: " + std::string(idSetting) + " is not set on the menu");
    return std::nullopt;
  }
  return "https://" + std::string(host) + std::string(path) + "?id=" + StoreLinks::EncodeQueryValue(id);
}

}  // namespace

std::optional<std::string> StoreLinks::DeveloperPage(std::string_view host, std::string_view account) {
  return StorePage(host, "/store/apps/developer", account, "StoreAccount");
}

std::optional<std::string> StoreLinks::DetailsPage(std::string_view host, std::string_view packageId) {
  return StorePage(host, "/store/apps/details", packageId, "StorePackageId");
}

std::string StoreLinks::EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Three characters per byte is the worst case, so the string does not grow again in the loop.
  encoded.reserve(value.size() * 3);
  for (char raw : value) {
    auto c = static_cast<unsigned char>(raw);
    if (IsUnreserved(c)) {
      encoded += raw;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      // The high half of the byte comes first: "&" is 0x26 and becomes %26.
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

bool StoreLinks::IsValidHost(std::string_view host) {
  std::string_view name = host;
  // Splits at the first colon. A second one ends up in the port and fails the digit test, so a
  // bare IPv6 address is refused.
  if (size_t colon = host.find(':'); colon != std::string_view::npos) {
    std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (c < '0' || c > '9') return false;
    name = host.substr(0, colon);
  }
  if (name.empty() || name.size() > 253) return false;
  // Dot-separated labels of letters, digits and inner hyphens.
  size_t start = 0;
  // The <= allows a pass at the very end of the name. "a." comes back with start 2 and size 2,
  // finds an empty label and is refused.
  while (start <= name.size()) {
    size_t end = name.find('.', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view label = name.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!IsLabelCharacter(static_cast<unsigned char>(c))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace game
