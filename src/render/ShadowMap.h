// The sun's shadow map: one or two cascades side by side in one depth texture, each a
// square tile fitted around a slice of the camera's view (the near one sharp, the far one
// out to the play area's edge), turned to the sun and moved in whole texels so edges do
// not crawl as the camera moves. Surfaces compare against it with filtered lookups.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/Gl.h"

namespace render {

class ShadowMap {
 public:
  static constexpr int kMaxCascades = 2;
  /// Metres behind a tile's sphere (towards the sun) whose casters still shadow it: a tall
  /// building outside the view throws its shadow in.
  static constexpr float kCasterReach = 60;

  struct Cascade {
    /// World to the light's clip space, for drawing casters into the tile.
    glm::mat4 viewProjection{1};
    /// World to the tile's place in the texture (xy) and depth (z), for lookups.
    glm::mat4 lookup{1};
    /// The sphere the tile covers.
    glm::vec3 centre{0};
    float radius = 0;
    /// The slice of the camera's view it serves, in metres from the camera.
    float from = 0;
    float to = 0;
  };

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes the texture for cascades tiles of tileSize texels (0 releases it).
  void Configure(int tileSize, int cascades);
  bool enabled() const { return texture_ != 0; }
  int cascades() const { return cascades_; }
  int tileSize() const { return tileSize_; }
  GLuint texture() const { return texture_; }
  /// Metres from the camera where the far cascade takes over from the near one.
  float split() const { return split_; }

  /// Fits the cascades to a camera's view out to reach metres.
  void Fit(glm::vec3 cameraPosition, glm::vec3 forward, glm::vec3 right, glm::vec3 up, float tanHalfFov, float aspect, float nearPlane,
           float reach, glm::vec3 sunDirection);
  const Cascade& cascade(int index) const { return cascade_[index]; }
  /// Binds the framebuffer and the tile's viewport, and clears the tile.
  void BeginCascade(int index) const;

 private:
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  int tileSize_ = 0;
  int cascades_ = 0;
  float split_ = 0;
  Cascade cascade_[kMaxCascades];
};

}  // namespace render
