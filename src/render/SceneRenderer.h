// The forward renderer of the engine's 3D media. Each frame it gathers every enabled mesh
// and model renderer (posing the animated models), then for each enabled camera, lowest
// depth first: culls what that camera's layers and view leave out, clears as the camera
// says, draws the opaque surfaces near to far lit by the sun (through its shadow map on
// medium and high), the sky's hemisphere and up to four lamps each, then the sky where
// nothing stands, the decals, transparent surfaces far to near, particles (soft against
// the scene on high), the glow of bright emission and, with the debug overlay on, the
// engine's debug lines and the colliders' outlines. The sky, its ambient light, clouds
// and fog come from the scene's RenderSettings. Below full resolution the view is drawn
// into a smaller target and scaled up into the window.
//
// The engine is left-handed (+Z forward); OpenGL looks down -Z. The view matrix mirrors
// Z, which is the only place the conversion happens. Every GPU object here is made from
// CPU-side data, so a renderer made anew after a lost context draws the same frame.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/ModelPose.h"
#include "render/FrameLights.h"
#include "render/FrameTarget.h"
#include "render/Gl.h"
#include "render/GlProgram.h"
#include "render/MeshLibrary.h"
#include "render/ModelCache.h"
#include "render/RenderQuality.h"
#include "render/ShadowMap.h"
#include "render/StreamBuffer.h"
#include "render/TextureLibrary.h"

namespace engine {
class AssetFolder;
class Camera;
class ModelRenderer;
class RenderSettings;
class Runtime;
}  // namespace engine

namespace render {

/// What one rendered frame held, for the debug overlay and the benchmarks.
struct SceneStats {
  int cameras = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int drawCalls = 0;
  int triangles = 0;
  int shadowCasters = 0;
  int particles = 0;
  int glows = 0;
  int decals = 0;
  int localLights = 0;
  /// Bytes the textures loaded so far take on the GPU.
  std::size_t textureBytes = 0;
};

class SceneRenderer {
 public:
  SceneRenderer(std::string assetsDir, const RenderQuality& quality);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws every camera's view into the window's framebuffer of this size in pixels.
  void Draw(engine::Runtime& runtime, glm::ivec2 size, bool debugOverlay);
  const SceneStats& stats() const { return stats_; }
  /// Rebuilds what the quality decides: shaders, the shadow map, the view's resolution.
  void SetQuality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }

  /// The scene's look for a camera: its RenderSettings, or a clear day without them.
  /// Colours as on screen.
  struct Look {
    glm::vec3 zenith;
    glm::vec3 horizon;
    glm::vec3 ground;
    glm::vec3 fogColor;
    float fogDensity;
    float ambient;
    float stars;
    float clouds = 0;
    glm::vec3 cloudColor{1};
    bool moon = false;
  };
  static Look LookFor(const engine::RenderSettings* settings, const engine::Camera& camera, float farPlane);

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
    float aspect;
    float nearPlane;
    float farPlane;
    int cullingMask;
    Look look;
    /// Metres past which the fog leaves nothing of a mesh.
    float fogHidesBeyond;
    /// How strongly bright emission glows: fully in the dark, not at all by day, when the
    /// sun and sky outshine a lamp.
    float glowStrength;
    glm::vec4 frustum[6];
  };
  /// One draw: a run of a mesh's triangles in one surface at one place.
  struct Item {
    const GpuMesh* mesh = nullptr;
    /// For a built-in round shape, the coarser meshes by level of detail; else null.
    engine::MeshShape shape = engine::MeshShape::Named;
    const std::string* meshName = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int surface = 0;
    glm::mat4 model{1};
    glm::mat3 normalMatrix{1};
    /// For a piece of a larger box, where the piece's centre lies in it (see uUvOrigins).
    glm::vec3 uvOrigin{0};
    /// A sphere around it in the world.
    glm::vec3 centre{0};
    float radius = 0;
    float distance = 0;
    /// The first of its joint matrices in the frame's palette; -1 when not skinned.
    int joints = -1;
    int layerBit = 1;
    bool castShadows = true;
    bool closed = true;
    /// Emission brighter than white (as on screen, times its peak), which glows past the
    /// mesh's edge from spheres of its own: glowSpheres_[glowFirst, glowFirst + glowCount).
    glm::vec3 glow{0};
    int glowFirst = 0;
    int glowCount = 0;
  };
  /// Per program: where its uniforms are, looked up once.
  struct SurfaceProgram {
    std::unique_ptr<GlProgram> program;
    GLint model, normalMatrix, uvOrigins, viewProjection, uvTransform, joints, shadowMatrix0, shadowMatrix1;
    GLint baseColor, emission, hasEmissiveMap, roughness, metallic, alphaCutoff, normalScale, rimColor, fill;
    GLint cameraPosition, sunDirection, sunColor, skyLight, groundLight, fogColor, fogDensity, shadowParams;
    GLint pointCount, pointPositionRange, pointColor, pointSpot;
  };
  struct ShadowProgram {
    std::unique_ptr<GlProgram> program;
    /// uModel when skinned, else the instances' uModels.
    GLint model, lightViewProjection, normalOffset, joints;
  };
  struct ParticleVertex {
    glm::vec3 position;
    glm::vec4 cornerUv;
    glm::vec4 color;
  };
  struct DecalVertex {
    glm::vec3 position;
    glm::vec4 cornerUv;
    glm::vec4 color;
    glm::vec3 normal;
  };
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  /// A camera-facing sprite: a particle, or the glow around a bright emissive mesh.
  struct Sprite {
    glm::vec3 centre;
    /// Half its width and height, and (stretched) the axis its height runs along.
    glm::vec2 half;
    glm::vec3 axis;
    float rotation;
    glm::vec4 color;
    glm::vec4 tile;
    float distance;
    int batch;
  };
  /// Items drawn as instances of one draw: batchMembers_[first, first + count).
  struct SurfaceBatch {
    int lead;
    int first;
    int count;
    unsigned lamps;
  };
  struct SpriteBatch {
    GLuint texture;
    bool additive;
    float softness;
  };

  /// The light of the sky from above and the ground from below, and the sun's, in linear light.
  struct Daylight {
    glm::vec3 sky;
    glm::vec3 ground;
    glm::vec3 sun;
    /// How brightly they light the scene: linear luminance, the sun's at half (it lights half
    /// of what is seen).
    float brightness;
  };
  static Daylight DaylightOf(const Look& look, const FrameLights& lights);

  void BuildPrograms();
  SurfaceProgram MakeSurfaceProgram(bool skinned) const;
  ShadowProgram MakeShadowProgram(bool skinned) const;

  // --- Gathering, once a frame ------------------------------------------------------------
  void Gather(engine::Runtime& runtime, const engine::AssetFolder& folder, glm::vec3 eye);
  /// Decodes side by side every texture that the enabled renderers need and the GPU lacks.
  void PreloadTextures(engine::Runtime& runtime, const engine::AssetFolder& folder);
  void GatherMeshes(engine::Runtime& runtime, const engine::AssetFolder& folder);
  /// Adds a box's item, or the pieces of a large one, each of them lit by its own lamps.
  void AddBox(const Item& box);
  void GatherModels(engine::Runtime& runtime, const engine::AssetFolder& folder, glm::vec3 eye);
  int SurfaceOf(const engine::Material& material, const engine::AssetFolder& folder);
  struct MaterialTextures {
    GLuint albedo;
    GLuint normalMap;  // 0 for none
  };
  /// The textures of a built-in shape's material, found once by its name.
  const MaterialTextures& MaterialTexturesOf(const std::string& name, const engine::AssetFolder& folder);
  /// The node matrices of a model renderer's pose this frame (posed once, then kept).
  const std::vector<glm::mat4>* PoseOf(const engine::ModelRenderer& renderer, const engine::Model& model);

  // --- Each camera ------------------------------------------------------------------------
  void DrawCamera(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size, bool debugOverlay, bool& shadowsDone);
  View MakeView(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size) const;
  void Cull(const View& view);
  void DrawShadows(const View& view, const FrameLights& lights);
  void DrawSurfaces(const std::vector<int>& items, const View& view, const FrameLights& lights, bool blend);
  /// The lamps (bits of lights.local) that reach an item most, up to the shader's four.
  static unsigned LampsReaching(const Item& item, const FrameLights& lights);
  /// Groups the items into surfaceBatches_, each a run of batchMembers_.
  void Batch(const std::vector<int>& items, const FrameLights& lights, bool blend);
  void DrawSky(const View& view, const FrameLights& lights);
  void DrawDecals(engine::Runtime& runtime, const View& view, const FrameLights& lights);
  void DrawParticles(engine::Runtime& runtime, const engine::AssetFolder& folder, const View& view);
  void DrawSprites(const View& view, bool glows);
  void DrawDebugLines(engine::Runtime& runtime, const View& view);
  void AddColliderOutlines(engine::Runtime& runtime);
  void AddLine(glm::vec3 a, glm::vec3 b, glm::vec4 color) {
    lineVertices_.push_back({a, color});
    lineVertices_.push_back({b, color});
  }
  /// The framebuffer the 3D view goes into now (the target's, or the window's).
  GLuint SceneFramebuffer() const { return useTarget_ ? target_.framebuffer() : 0; }

  std::string assetsDir_;
  RenderQuality quality_;
  MeshLibrary meshes_;
  TextureLibrary textures_;
  ModelCache models_;
  ShadowMap shadows_;
  FrameTarget target_;
  bool useTarget_ = false;
  glm::ivec2 viewSize_{0};

  SurfaceProgram surface_[2];  // static, skinned
  ShadowProgram shadow_[2];
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<GlProgram> particleProgram_;
  std::unique_ptr<GlProgram> softParticleProgram_;
  std::unique_ptr<GlProgram> decalProgram_;
  std::unique_ptr<GlProgram> lineProgram_;
  GLuint emptyVertexArray_ = 0;
  GLuint particleVertexArray_ = 0;
  GLuint decalVertexArray_ = 0;
  GLuint lineVertexArray_ = 0;
  StreamBuffer particleBuffer_;
  StreamBuffer decalBuffer_;
  StreamBuffer lineBuffer_;
  GLuint particleAtlas_ = 0;
  GLuint noise_ = 0;

  std::unordered_map<std::string, MaterialTextures> materialTextures_;

  // Reused every frame.
  std::vector<Item> items_;
  std::vector<GpuModel::Sphere> glowSpheres_;  // in the world
  std::vector<Surface> surfaces_;
  std::vector<glm::mat4> palette_;
  struct Posed {
    std::vector<glm::mat4> nodes;
    bool valid = false;
  };
  std::unordered_map<const engine::ModelRenderer*, Posed> poses_;
  engine::ModelPose pose_;
  std::vector<glm::mat4> jointScratch_;
  std::vector<int> opaque_;
  std::vector<int> transparent_;
  std::vector<int> casters_;
  std::vector<glm::mat4> instanceModels_;
  std::vector<glm::mat3> instanceNormals_;
  std::vector<glm::vec3> instanceUvOrigins_;
  std::vector<SurfaceBatch> surfaceBatches_;
  std::vector<int> batchOf_;
  std::vector<int> batchMembers_;
  std::vector<Sprite> sprites_;
  std::vector<Sprite> glows_;
  std::vector<SpriteBatch> batches_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<DecalVertex> decalVertices_;
  std::vector<LineVertex> lineVertices_;
  SceneStats stats_;
};

}  // namespace render
