// One fuzz input for material textures, shared by the libFuzzer target and the test that
// replays saved inputs: the bytes give a picture of at most the texture size with four
// bytes a pixel, or a reason in plain words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/TextureImage.h"

namespace fuzztexture {

struct Outcome {
  std::optional<render::TextureImage> image;
  std::string error;
  bool sound = true;
};

inline Outcome RunTextureFuzzInput(std::string_view data) {
  Outcome outcome;
  outcome.image = render::TextureImage::Decode(data, outcome.error);
  if (!outcome.image) return outcome;
  const render::TextureImage& image = *outcome.image;
  outcome.sound = outcome.error.empty() && image.width > 0 && image.height > 0 && image.width <= render::TextureImage::kMaxSide &&
                  image.height <= render::TextureImage::kMaxSide &&
                  image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  return outcome;
}

}  // namespace fuzztexture
