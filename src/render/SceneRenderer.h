// The forward renderer of the engine's 3D media: for each enabled camera, lowest depth
// first, it clears as the camera says (a colour, depth only, nothing, or the sky), draws
// every enabled mesh renderer in view lit by one directional light and the point and
// spot lights that reach it, with emission (a glow around emission brighter than white)
// and distance fog, then the sky gradient (with
// the sun or moon and, at night, stars) where no mesh stands, transparent meshes back to front, particle systems as camera-facing
// quads and, with the debug overlay on, the engine's debug lines and the colliders'
// outlines. Round shapes small on screen are drawn with fewer triangles. The sky, the
// ambient light and the fog come from the scene's RenderSettings.
//
// The engine is left-handed (+Z forward); OpenGL looks down -Z. The view matrix mirrors
// Z, which is the only place the conversion happens.
#pragma once

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "render/FrameLights.h"
#include "render/GlProgram.h"
#include "render/MeshLibrary.h"

namespace engine {
class Camera;
class RenderSettings;
class Runtime;
}  // namespace engine

namespace render {

/// What one rendered frame held, for the debug overlay and the benchmarks.
struct SceneStats {
  int cameras = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int particles = 0;
  int glows = 0;
  int localLights = 0;
};

class SceneRenderer {
 public:
  explicit SceneRenderer(std::string assetsDir);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws every camera's view into the current framebuffer of this size in pixels.
  void Draw(engine::Runtime& runtime, glm::ivec2 size, bool debugOverlay);
  const SceneStats& stats() const { return stats_; }

  /// The scene's look for a camera: its RenderSettings, or a clear day without them.
  struct Look {
    glm::vec3 zenith;
    glm::vec3 horizon;
    glm::vec3 ground;
    glm::vec3 fogColor;
    float fogDensity;
    float ambient;
    float stars;
  };
  static Look LookFor(const engine::RenderSettings* settings, const engine::Camera& camera);

 private:
  struct View {
    glm::mat4 view;
    glm::mat4 projection;
    glm::mat4 viewProjection;
    glm::vec3 position;
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 forward;
    float tanHalfFov;
    float farPlane;
    Look look;
    /// Metres past which the fog leaves nothing of a mesh.
    float fogHidesBeyond;
    glm::vec4 frustum[6];
  };
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 corner;
    glm::vec4 color;
  };

  void DrawCamera(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size, bool debugOverlay);
  void DrawSky(const View& view, const FrameLights& lights);
  struct Item {
    const engine::MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 model;
    float distance;
    /// A sphere around the mesh in the world.
    glm::vec3 centre;
    float radius;
  };

  /// The opaque pass culls and sorts every renderer and draws the opaque ones; the
  /// transparent pass draws the rest, far to near.
  void DrawMeshes(engine::Runtime& runtime, const View& view, const FrameLights& lights, bool transparentPass);
  void DrawItems(const std::vector<Item>& items, const View& view, const FrameLights& lights, bool blend);
  /// A camera-facing quad: a particle, or the glow around a bright emissive mesh.
  struct Billboard {
    glm::vec3 centre;
    float halfSize;
    glm::vec4 color;
    float distance;
  };
  void DrawParticles(engine::Runtime& runtime, const View& view);
  void DrawBillboards(const std::vector<Billboard>& billboards, const View& view, bool glow);
  void DrawDebugLines(engine::Runtime& runtime, const View& view);
  void AddColliderOutlines(engine::Runtime& runtime);
  void AddLine(glm::vec3 a, glm::vec3 b, glm::vec4 color) {
    lineVertices_.push_back({a, color});
    lineVertices_.push_back({b, color});
  }

  MeshLibrary meshes_;
  std::unique_ptr<GlProgram> litProgram_;
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<GlProgram> particleProgram_;
  std::unique_ptr<GlProgram> lineProgram_;
  struct {
    GLint model, normalMatrix, viewProjection, color, emission, cameraPosition, sunDirection, sunColor;
    GLint zenith, horizon, ground, ambient, pointCount, pointPositionRange, pointColor, pointSpot, fogColor, fogDensity;
  } lit_{};
  GLuint emptyVertexArray_ = 0;
  GLuint streamVertexArray_ = 0;
  GLuint streamBuffer_ = 0;
  GLuint particleVertexArray_ = 0;
  GLuint particleBuffer_ = 0;
  std::vector<Item> opaque_;       // reused every frame
  std::vector<Item> transparent_;
  std::vector<Billboard> billboards_;
  std::vector<Billboard> glows_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<LineVertex> lineVertices_;
  SceneStats stats_;
};

}  // namespace render
