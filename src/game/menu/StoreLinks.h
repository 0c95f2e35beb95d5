// The app store's web pages that the menu's "MoreGames" and "RateUs" open: the maker's
// page and this game's page. The host, the maker's account name and the game's package
// identifier are settings of the menu scene; they only ever fill the host and the query
// value, so no setting can change which page or scheme is opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class StoreLinks {
 public:
  /// https://HOST/store/apps/developer?id=ACCOUNT; empty when host or account is unusable.
  static std::optional<std::string> DeveloperPage(std::string_view host, std::string_view account);
  /// https://HOST/store/apps/details?id=PACKAGE; empty when host or package is unusable.
  static std::optional<std::string> DetailsPage(std::string_view host, std::string_view packageId);

  /// A query value as forms encode it: spaces as "+", letters, digits and "-._~" as they
  /// are, every other byte as %XX.
  static std::string EncodeQueryValue(std::string_view value);
  /// A host name (letters, digits, dots and hyphens, in dot-separated labels) with an
  /// optional :port.
  static bool IsValidHost(std::string_view host);
};

}  // namespace game
