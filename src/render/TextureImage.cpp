#include "render/TextureImage.h"

#include "render/SpriteImage.h"

namespace render {

std::optional<TextureImage> TextureImage::Decode(std::string_view bytes, std::string& error) {
  SpriteImage picture;
  error = DecodePicture(bytes, "a texture", kMaxSide, picture);
  if (!error.empty()) return std::nullopt;
  TextureImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba = std::move(picture.rgba);
  return image;
}

}  // namespace render
