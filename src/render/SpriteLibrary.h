// The UI's sprites by name: a few built-in shapes drawn at start-up ("Knob" or "Circle",
// "Ring", "Rim", "Checkmark", "Reticle", "Arrow", "Vignette", and the rounded panels "UISprite" and
// "Background"), and PNG files under assets/sprites/<name>.png read on first use. A name
// that is neither is reported once and the image draws as a plain rectangle.
#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>
#include <map>
#include <string>

#include "render/Gl.h"

namespace render {

struct Sprite {
  ImTextureID texture = nullptr;
  glm::vec2 size{0};
  /// A rounded panel, drawn as a rounded rectangle whatever the element's size (so its
  /// corners are never stretched); texture is null for it.
  bool roundedPanel = false;
};

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::string assetsDir);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  /// The sprite of this name, or null for "" and for a sprite that cannot be had.
  const Sprite* Find(const std::string& name);

  /// The names of the shapes drawn at start-up.
  static constexpr const char* kBuiltIn[] = {"Knob",  "Circle",   "Ring",     "Rim",       "Checkmark", "Reticle",
                                             "Arrow", "Vignette", "UISprite", "Background"};
  /// The file a sprite that is not built in is read from, relative to the asset folder.
  static std::string FileFor(const std::string& name) { return "sprites/" + name + ".png"; }

 private:
  const Sprite* Load(const std::string& name);
  Sprite Upload(const unsigned char* rgba, int width, int height);

  std::string assetsDir_;
  std::map<std::string, Sprite> sprites_;
  std::map<std::string, bool> missing_;
};

}  // namespace render
