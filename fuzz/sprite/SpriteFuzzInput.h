// One fuzz input for sprite pictures, shared by the libFuzzer target and the test that
// replays saved inputs: the bytes give a picture of at most the sprite size with four
// bytes a pixel, or an ImageError.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/SpriteImage.h"

namespace fuzzsprite {

struct Outcome {
  std::optional<render::SpriteImage> image;
  std::string error;
  bool sound = true;
};

inline Outcome RunSpriteFuzzInput(std::string_view data) {
  Outcome outcome;
  try {
    outcome.image = render::SpriteImage::Decode(data, "fuzz.png");
  } catch (const render::ImageError& error) {
    outcome.error = error.what();
    return outcome;
  }
  const render::SpriteImage& image = *outcome.image;
  outcome.sound = image.width > 0 && image.height > 0 && image.width <= render::SpriteImage::kMaxSide &&
                  image.height <= render::SpriteImage::kMaxSide &&
                  image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  return outcome;
}

}  // namespace fuzzsprite
