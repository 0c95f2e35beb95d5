/*
 * Keeps one depth texture with its framebuffer and works out, for each cascade, the matrix that
 * draws casters into its tile and the one that looks the tile up. Configure must come first, since
 * Fit does nothing without a texture. In a frame, Fit sets the matrices, then BeginCascade readies
 * each tile before its casters are drawn. All but Fit call OpenGL, so they need the context
 * current, the destructor included.
 */
#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "render/RenderError.h"

namespace render {

namespace {
// The near cascade's share of the reach.
constexpr float kNearShare = 0.2f;
}  // namespace

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::Configure(int tileSize, int cascades) {
  cascades = std::clamp(cascades, 1, kMaxCascades);
  // The last test sets "none wanted" against "none held", so repeated calls with 0 cost nothing.
  if (tileSize == tileSize_ && cascades == cascades_ && (tileSize == 0) == (texture_ == 0)) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  tileSize_ = tileSize;
  cascades_ = cascades;
  if (tileSize <= 0) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tileSize * cascades, tileSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the lookup and filtered: each tap is a 2x2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw RenderError("the shadow map's framebuffer is not complete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::Fit(glm::vec3 cameraPosition, glm::vec3 forward, glm::vec3 right, glm::vec3 up, float tanHalfFov, float aspect, float nearPlane,
                    float reach, glm::vec3 sunDirection) {
  if (!enabled()) return;
  // With a reach of 100 and two cascades the near slice ends at 20 and the far one runs from 18 to
  // 100.
  split_ = cascades_ > 1 ? reach * kNearShare : reach;
  glm::vec3 sun = glm::normalize(sunDirection);
  // lookAt fails when up is parallel to the view, so a sun almost overhead takes z as up.
  glm::vec3 sunUp = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  for (int i = 0; i < cascades_; ++i) {
    float from = i == 0 ? nearPlane : split_ * 0.9f;  // a little overlap hides the seam
    float to = i + 1 == cascades_ ? reach : split_;
    // The sphere around this slice of the view: its size does not change as the camera
    // turns, so the tile's texels keep their size.
    glm::vec3 corners[8];
    int n = 0;
    for (float d : {from, to})
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) corners[n++] = cameraPosition + forward * d + right * (sx * d * tanHalfFov * aspect) + up * (sy * d * tanHalfFov);
    glm::vec3 centre(0);
    for (const glm::vec3& corner : corners) centre += corner / 8.0f;
    float radius = 0;
    for (const glm::vec3& corner : corners) radius = std::max(radius, glm::distance(corner, centre));
    // Rounding up absorbs small float differences between frames, which would otherwise change the
    // texel size and make edges shimmer.
    radius = std::ceil(radius);
    // Moved in whole texels of the light's view.
    glm::mat4 view = glm::lookAt(glm::vec3(0), sun, sunUp);
    // A radius of 24 on a 1024 tile gives texels of about 4.7 cm. The snapping view sits at the
    // world's origin, so the grid stays put while the camera moves.
    float texel = 2 * radius / static_cast<float>(tileSize_);
    glm::vec3 lightSpace = glm::vec3(view * glm::vec4(centre, 1));
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;
    centre = glm::vec3(glm::inverse(view) * glm::vec4(lightSpace, 1));

    // The eye backs off so the sphere starts kCasterReach in front of it: at radius 24 it spans 60
    // to 108 m, and 108 is the far plane.
    glm::vec3 eye = centre - sun * (radius + kCasterReach);
    glm::mat4 lightView = glm::lookAt(eye, centre, sunUp);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + kCasterReach);
    Cascade& cascade = cascade_[i];
    cascade.viewProjection = projection * lightView;
    cascade.centre = centre;
    cascade.radius = radius;
    cascade.from = from;
    cascade.to = to;
    // Clip space to the tile's texture coordinates and a depth of 0 to 1.
    float share = 1.0f / static_cast<float>(cascades_);
    glm::mat4 toTile(1);
    // For the second of two tiles x is scaled by 0.25 and shifted by 0.75, so -1 to 1 lands on 0.5
    // to 1.
    toTile[0][0] = 0.5f * share;
    toTile[1][1] = 0.5f;
    toTile[2][2] = 0.5f;
    toTile[3] = glm::vec4(0.5f * share + share * static_cast<float>(i), 0.5f, 0.5f, 1);
    cascade.lookup = toTile * cascade.viewProjection;
  }
}

void ShadowMap::BeginCascade(int index) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(index * tileSize_, 0, tileSize_, tileSize_);
  // glClear ignores the viewport; without the scissor it would wipe the other cascade's tile too.
  glEnable(GL_SCISSOR_TEST);
  glScissor(index * tileSize_, 0, tileSize_, tileSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
