/*
 * Draws the built-in shapes as 128-pixel white textures at construction and turns named PNG files
 * into textures when first asked for. The shapes are signed distance functions that Shape turns
 * into alpha; they and the decoded files all go through Upload, which also makes the smaller
 * levels. Find answers from sprites_ or missing_ and calls Load only for a name in neither, so a
 * name that has loaded or failed is not tried again. Construction, Find and destruction can all
 * make GL calls, so they need the GL context current.
 */
#include "render/SpriteLibrary.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/AssetFolder.h"
#include "render/SpriteImage.h"

namespace render {

namespace {

constexpr int kBuiltInSize = 128;

// A white shape with soft edges: coverage gives the alpha of each pixel, from a signed
// distance in pixels (negative inside).
std::vector<unsigned char> Shape(const std::function<float(float x, float y)>& distance) {
  std::vector<unsigned char> pixels(static_cast<size_t>(kBuiltInSize * kBuiltInSize * 4));
  for (int y = 0; y < kBuiltInSize; ++y) {
    for (int x = 0; x < kBuiltInSize; ++x) {
      float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The edge is blended over one pixel: a distance of -0.5 or less is solid, 0 gives half
      // (alpha 128) and 0.5 or more is clear.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      unsigned char* p = &pixels[static_cast<size_t>((y * kBuiltInSize + x) * 4)];
      // White even where alpha is 0, so filtering and the smaller levels blend no dark fringe into
      // the edges.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(std::lround(coverage * 255));
    }
  }
  return pixels;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // Clamping the projection to 0..1 makes a stroke's ends round; a and b must differ, or this
  // divides zero by zero.
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t);
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  const float c = kBuiltInSize / 2.0f;
  // 63 of the 64 pixels, so the soft edge fades out before the texture's border.
  const float r = c - 1;
  auto add = [this](const std::string& name, const std::vector<unsigned char>& pixels) {
    sprites_[name] = Upload(pixels.data(), kBuiltInSize, kBuiltInSize);
  };
  auto disc = Shape([=](float x, float y) { return std::hypot(x - c, y - c) - r; });
  add("Knob", disc);
  // The disc is uploaded once for each name, so the destructor deletes no texture twice.
  add("Circle", disc);
  // The distance to a circle of 0.85 r, less half the stroke's width: solid from 0.70 r to r,
  // about 44 to 63 pixels out.
  add("Ring", Shape([=](float x, float y) { return std::abs(std::hypot(x - c, y - c) - r * 0.85f) - r * 0.15f; }));
  // A button's thin edge: a light line that reads where its dark fill melts into a night.
  add("Rim", Shape([=](float x, float y) { return std::abs(std::hypot(x - c, y - c) - r * 0.94f) - r * 0.05f; }));
  add("Checkmark", Shape([=](float x, float y) {
        float first = SegmentDistance(x, y, c * 0.45f, c * 1.0f, c * 0.85f, c * 1.4f);
        float second = SegmentDistance(x, y, c * 0.85f, c * 1.4f, c * 1.6f, c * 0.55f);
        return std::min(first, second) - c * 0.12f;
      }));
  // Four strokes around an open centre, and a dot: the aiming mark.
  add("Reticle", Shape([=](float x, float y) {
        float gap = c * 0.3f, end = c * 0.95f, half = c * 0.05f;
        float d = std::hypot(x - c, y - c) - c * 0.06f;
        d = std::min(d, SegmentDistance(x, y, c - end, c, c - gap, c) - half);
        d = std::min(d, SegmentDistance(x, y, c + gap, c, c + end, c) - half);
        d = std::min(d, SegmentDistance(x, y, c, c - end, c, c - gap) - half);
        d = std::min(d, SegmentDistance(x, y, c, c + gap, c, c + end) - half);
        return d;
      }));
  // A triangle pointing up the texture (to the top of the image).
  add("Arrow", Shape([=](float x, float y) {
        float d1 = SegmentDistance(x, y, c, c * 0.2f, c * 1.7f, c * 1.7f);
        float d2 = SegmentDistance(x, y, c * 1.7f, c * 1.7f, c * 0.3f, c * 1.7f);
        float d3 = SegmentDistance(x, y, c * 0.3f, c * 1.7f, c, c * 0.2f);
        float edge = std::min({d1, d2, d3});
        // Inside when on the same side of all three edges.
        auto side = [&](float ax, float ay, float bx, float by) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
        // The corners run clockwise with y downwards, which makes side positive within; in the
        // other order no point would count as inside.
        bool inside = side(c, c * 0.2f, c * 1.7f, c * 1.7f) > 0 && side(c * 1.7f, c * 1.7f, c * 0.3f, c * 1.7f) > 0 &&
                      side(c * 0.3f, c * 1.7f, c, c * 0.2f) > 0;
        return inside ? -edge : edge;
      }));
  // Clear in the middle, darkening to the edges and corners: stretched over the screen,
  // the frame of a warning.
  std::vector<unsigned char> vignette(static_cast<size_t>(kBuiltInSize * kBuiltInSize * 4));
  for (int y = 0; y < kBuiltInSize; ++y) {
    for (int x = 0; x < kBuiltInSize; ++x) {
      float u = (static_cast<float>(x) + 0.5f - c) / c, v = (static_cast<float>(y) + 0.5f - c) / c;
      // Clear up to 0.55 from the centre and full from 1.30: the middle of an edge, near 0.99,
      // gets t 0.59 and alpha 161, and a corner, near 1.40, gets 255.
      float t = std::clamp((std::hypot(u, v) - 0.55f) / 0.75f, 0.0f, 1.0f);
      unsigned char* p = &vignette[static_cast<size_t>((y * kBuiltInSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(std::lround(t * t * (3 - 2 * t) * 255));
    }
  }
  add("Vignette", vignette);
  sprites_["UISprite"] = Sprite{nullptr, {32, 32}, true};
  sprites_["Background"] = Sprite{nullptr, {32, 32}, true};
#ifndef NDEBUG
  for (const char* name : kBuiltIn) assert(sprites_.contains(name) && "kBuiltIn names every shape drawn here");
  assert(sprites_.size() == std::size(kBuiltIn));
#endif
}

SpriteLibrary::~SpriteLibrary() {
  for (auto& [name, sprite] : sprites_) {
    if (sprite.texture == nullptr) continue;
    auto id = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(sprite.texture));
    glDeleteTextures(1, &id);
  }
}

Sprite SpriteLibrary::Upload(const unsigned char* rgba, int width, int height) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // This filter needs every level down to 1 x 1; with one left out the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Smaller levels made here: the driver's own mipmap pass costs a shader compile on
  // software renderers, a tenth of a second at start-up.
  std::vector<unsigned char> level(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int mip = 1, w = width, h = height; w > 1 || h > 1; ++mip) {
    int nextW = std::max(w / 2, 1), nextH = std::max(h / 2, 1);
    std::vector<unsigned char> next(static_cast<size_t>(nextW) * static_cast<size_t>(nextH) * 4);
    for (int y = 0; y < nextH; ++y)
      for (int x = 0; x < nextW; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp acts only on a side already down to 1, whose one row or column is read
              // twice; an odd side's last row or column is left out.
              int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
              sum += level[static_cast<size_t>((sy * w + sx) * 4 + c)];
            }
          // Adding 2 rounds to the nearest: 255, 255, 0 and 0 sum to 510 and give 128.
          next[static_cast<size_t>((y * nextW + x) * 4 + c)] = static_cast<unsigned char>((sum + 2) / 4);
        }
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, nextW, nextH, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level = std::move(next);
    w = nextW;
    h = nextH;
  }
  return Sprite{reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)), {static_cast<float>(width), static_cast<float>(height)}, false};
}

// The pointer stays good while the library lives: entries are not erased, and a std::map does not
// move them when others are added.
const Sprite* SpriteLibrary::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto found = sprites_.find(name); found != sprites_.end()) return &found->second;
  // A failed name stays failed: a file put in place later is not looked for by this library.
  if (missing_.contains(name)) return nullptr;
  return Load(name);
}

const Sprite* SpriteLibrary::Load(const std::string& name) {
  // Names come from scene files: never let one reach outside the asset folder.
  if (!engine::IsValidAssetName(name)) {
    engine::Log::Warning("sprite \"" + name + "\" is not a valid asset name; drawing a plain rectangle");
    missing_[name] = true;
    return nullptr;
  }
  std::string path = assetsDir_ + "/" + FileFor(name);
  try {
    SpriteImage image = SpriteImage::Load(path);
    // A fault in the file is thrown before Upload, so it leaves neither a texture nor an entry; on
    // success GL has its own copy of the pixels before image goes.
    return &(sprites_[name] = Upload(image.rgba.data(), image.width, image.height));
  } catch (const ImageError& error) {
    engine::Log::Warning("sprite \"" + name + "\": " + error.what() + "; drawing a plain rectangle");
    missing_[name] = true;
    return nullptr;
  }
}

}  // namespace render
