// Names of the 32 object layers and the bit masks that physics queries take. The table
// is project data, shared by every runtime of the process: it starts with the engine's
// and the game's defaults and may be replaced once at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  using Names = std::array<std::string, kLayerCount>;

  // --- Lookups ------------------------------------------------------------------------------
  /// The layer with this exact name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  /// The name of a layer; empty for an unnamed layer or a number outside 0..31.
  static const std::string& LayerToName(int layer);
  /// The mask with the bit of every named layer set; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  /// The bit of one layer; 0 outside 0..31.
  static std::uint32_t Bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }

  // --- The table ------------------------------------------------------------------------------
  /// Names one layer (an empty name clears it); numbers outside 0..31 are ignored.
  static void SetLayerName(int layer, std::string name);
  static void SetLayerNames(const Names& names);
  /// Engine layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
  /// and the game's 8 "Player", 10 "Ground", 11 "Characters", 13 "NPCs", 15 "Props".
  static Names DefaultNames();
  static void ResetToDefaults() { SetLayerNames(DefaultNames()); }
};

}  // namespace engine
