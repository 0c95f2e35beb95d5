/*
 * Draws the 3D part of a frame. Draw gathers the enabled meshes and models once into items_, with
 * their surfaces in surfaces_ and their joint matrices in palette_; then each camera, in order of
 * depth, culls that list, fills the shadow map if none has been drawn yet, and draws its surfaces,
 * sky, decals, particles and glows. Items point to surfaces, joints and glow spheres by index, so
 * those lists can grow while they are gathered but must be complete before the first camera draws.
 * A current GL context is needed from construction to destruction.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <tuple>
#include <utility>

#include "engine/core/DebugLines.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/media/Decal.h"
#include "engine/media/Light.h"
#include "engine/media/MediaRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelLibrary.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/ParticleSystemRenderer.h"
#include "engine/media/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "render/ProceduralTextures.h"
#include "render/Shaders.h"

namespace render {

namespace {

glm::vec3 Rgb(const engine::Color& color) { return {color.r, color.g, color.b}; }

// Emission is authored as it looks (sRGB), and may be brighter than white: its hue in
// linear light times its peak.
glm::vec3 LinearEmission(const engine::Color& color) {
  float peak = std::max({color.r, color.g, color.b});
  if (peak <= 1) return ToLinear(Rgb(color));
  // Example: an emission of (2, 1, 0) has a peak of 2, so the hue (1, 0.5, 0) is converted and
  // then doubled. ToLinear is handed nothing above 1, and black has left by the line above, so the
  // division is never by zero.
  return ToLinear(Rgb(color) / peak) * peak;
}

// A glow reaches this many times a glowing mesh's radius, this bright at its centre.
constexpr float kGlowSize = 4.0f;
constexpr float kGlowAlpha = 0.75f;
// How far the sun's shadow reaches from the camera, in metres: the play area.
constexpr float kShadowReach = 70;
// The least light (linear luminance) a character stands in: an enemy at 40 m reads at night.
constexpr float kCharacterLightFloor = 0.8f;

// The camera's far plane, drawn to a share of it at a lower quality.
float FarPlane(const engine::Camera& camera, float share) {
  // Keeps the far plane at least a centimetre past the near one, since a perspective matrix
  // divides by the distance between them. A far plane of 1000 at a share of 0.1 gives 100.
  return std::max(camera.farClipPlane * share, std::max(camera.nearClipPlane, 0.001f) + 0.01f);
}

// How much a matrix stretches a sphere at most.
float LargestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

void SetVec3(GLint location, glm::vec3 value) { glUniform3fv(location, 1, glm::value_ptr(value)); }
void SetMat4(GLint location, const glm::mat4& value) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value)); }

void BindTexture(int unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

std::string Defines(std::initializer_list<std::pair<bool, const char*>> flags) {
  std::string out;
  for (const auto& [on, line] : flags)
    if (on) out += std::string("#define ") + line + "\n";
  return out;
}

// Whether a sphere swept along a segment reaches inside every plane (normals pointing in).
bool ShadowReaches(const glm::vec4 (&planes)[6], glm::vec3 from, glm::vec3 sweep, float radius) {
  for (const glm::vec4& plane : planes) {
    // The distance to a plane changes evenly along the segment, so the greater of its two ends is
    // the furthest inside the centre gets. Each plane is tested alone: a sphere passing near a
    // corner may be kept for nothing, but one that reaches inside is not dropped. The planes need
    // unit normals for the radius to compare.
    float start = glm::dot(glm::vec3(plane), from) + plane.w;
    float end = start + glm::dot(glm::vec3(plane), sweep);
    if (std::max(start, end) < -radius) return false;
  }
  return true;
}

// Texture units of the surface shader.
enum Unit { kAlbedoUnit, kNormalUnit, kEmissiveUnit, kShadowUnit };

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(std::string assetsDir, const RenderQuality& quality) : assetsDir_(assetsDir), quality_(quality), meshes_(std::move(assetsDir)) {
  // These four programs do not depend on the quality and are built once; BuildPrograms makes those
  // that do. The initialiser list copies assetsDir and then moves it into meshes_, which works
  // only while assetsDir_ is declared before meshes_ in the class.
  skyProgram_ = std::make_unique<GlProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  particleProgram_ = std::make_unique<GlProgram>("particle", shaders::kParticleVertex, shaders::kParticleFragment);
  decalProgram_ = std::make_unique<GlProgram>("decal", shaders::kDecalVertex, shaders::kDecalFragment);
  lineProgram_ = std::make_unique<GlProgram>("debug line", shaders::kLineVertex, shaders::kLineFragment);
  BuildPrograms();

  // A core GL context draws nothing without a vertex array bound, even when no attributes are
  // read; the sky's triangle uses this one.
  glGenVertexArrays(1, &emptyVertexArray_);
  // Fills a vertex array from a list of (floats, byte offset) pairs, giving them locations 0, 1, 2
  // and so on, so the order of the list must match the shader's inputs. glVertexAttribPointer ties
  // each attribute to the buffer bound at that moment, so the stream buffers must keep their GL
  // names for as long as these arrays are used.
  auto layout = [](GLuint& vertexArray, const StreamBuffer& buffer, std::initializer_list<std::pair<GLint, size_t>> attributes, GLsizei stride) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    GLuint location = 0;
    for (const auto& [size, offset] : attributes) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location++, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    }
  };
  layout(particleVertexArray_, particleBuffer_,
         {{3, offsetof(ParticleVertex, position)}, {4, offsetof(ParticleVertex, cornerUv)}, {4, offsetof(ParticleVertex, color)}},
         sizeof(ParticleVertex));
  layout(decalVertexArray_, decalBuffer_,
         {{3, offsetof(DecalVertex, position)}, {4, offsetof(DecalVertex, cornerUv)}, {4, offsetof(DecalVertex, color)}, {3, offsetof(DecalVertex, normal)}},
         sizeof(DecalVertex));
  layout(lineVertexArray_, lineBuffer_, {{3, offsetof(LineVertex, position)}, {4, offsetof(LineVertex, color)}}, sizeof(LineVertex));
  glBindVertexArray(0);

  particleAtlas_ = textures_.Create(ProceduralTextures::ParticleAtlas(), TextureKind::Color);
  noise_ = textures_.Create(ProceduralTextures::Noise(), TextureKind::Data);
  textures_.SetAnisotropy(quality_.anisotropy);
}

SceneRenderer::~SceneRenderer() {
  for (GLuint* vertexArray : {&emptyVertexArray_, &particleVertexArray_, &decalVertexArray_, &lineVertexArray_}) glDeleteVertexArrays(1, vertexArray);
  glDeleteTextures(1, &particleAtlas_);
  glDeleteTextures(1, &noise_);
}

// The quality is compiled into the shaders as defines, so a change means building them anew, and
// quality_ has to be set first because BuildPrograms reads it. Cached material textures stay as
// they are: SurfaceOf decides each frame whether their normal maps are used.
void SceneRenderer::SetQuality(const RenderQuality& quality) {
  quality_ = quality;
  BuildPrograms();
  textures_.SetAnisotropy(quality_.anisotropy);
}

// Index 0 holds the program for static meshes and 1 the one for skinned meshes, the index the draw
// loops work out from an item's joints. It runs in the constructor and again in SetQuality, so it
// has to replace what is there, and it clears the soft particle program because an empty pointer
// tells DrawSprites to use the plain one.
void SceneRenderer::BuildPrograms() {
  for (int skinned = 0; skinned < 2; ++skinned) {
    surface_[skinned] = MakeSurfaceProgram(skinned != 0);
    shadow_[skinned] = MakeShadowProgram(skinned != 0);
  }
  softParticleProgram_.reset();
  if (quality_.softParticles)
    softParticleProgram_ = std::make_unique<GlProgram>("soft particle", shaders::kParticleVertex, std::string("#define SOFT\n") + shaders::kParticleFragment);
  shadows_.Configure(quality_.shadowTileSize, quality_.cascades);
}

// Both stages get the same defines, so that what one writes the other reads. Without skinning the
// model matrices are arrays of kSurfaceInstances; with it there is a single matrix and the joints.
// Example: at the Low preset the static program gets INSTANCES alone; at High it also gets
// SHADOWS, CASCADES 2, NORMAL_MAPS and PIXEL_LIGHTS.
SceneRenderer::SurfaceProgram SceneRenderer::MakeSurfaceProgram(bool skinned) const {
  bool shadows = quality_.shadowTileSize > 0;
  std::string defines = (skinned ? std::string() : "#define INSTANCES " + std::to_string(shaders::kSurfaceInstances) + "\n") +
                        Defines({{skinned, "SKINNED"},
                                 {shadows, "SHADOWS"},
                                 {shadows && quality_.cascades > 1, "CASCADES 2"},
                                 {shadows && quality_.cascades <= 1, "CASCADES 1"},
                                 {quality_.normalMaps, "NORMAL_MAPS"},
                                 {quality_.pixelLights, "PIXEL_LIGHTS"}});
  SurfaceProgram p;
  p.program = std::make_unique<GlProgram>(skinned ? "skinned surface" : "surface", defines + shaders::kSurfaceVertex, defines + shaders::kSurfaceFragment);
  GlProgram& g = *p.program;
  p.model = g.Uniform(skinned ? "uModel" : "uModels");
  p.normalMatrix = g.Uniform(skinned ? "uNormalMatrix" : "uNormalMatrices");
  p.uvOrigins = g.Uniform("uUvOrigins");
  p.viewProjection = g.Uniform("uViewProjection");
  p.uvTransform = g.Uniform("uUvTransform");
  p.joints = g.Uniform("uJoints");
  p.shadowMatrix0 = g.Uniform("uShadowMatrix0");
  p.shadowMatrix1 = g.Uniform("uShadowMatrix1");
  p.baseColor = g.Uniform("uBaseColor");
  p.emission = g.Uniform("uEmission");
  p.hasEmissiveMap = g.Uniform("uHasEmissiveMap");
  p.roughness = g.Uniform("uRoughness");
  p.metallic = g.Uniform("uMetallic");
  p.alphaCutoff = g.Uniform("uAlphaCutoff");
  p.normalScale = g.Uniform("uNormalScale");
  p.rimColor = g.Uniform("uRimColor");
  p.fill = g.Uniform("uFill");
  p.cameraPosition = g.Uniform("uCameraPosition");
  p.sunDirection = g.Uniform("uSunDirection");
  p.sunColor = g.Uniform("uSunColor");
  p.skyLight = g.Uniform("uSkyLight");
  p.groundLight = g.Uniform("uGroundLight");
  p.fogColor = g.Uniform("uFogColor");
  p.fogDensity = g.Uniform("uFogDensity");
  p.shadowParams = g.Uniform("uShadowParams");
  p.pointCount = g.Uniform("uPointCount");
  p.pointPositionRange = g.Uniform("uPointPositionRange");
  p.pointColor = g.Uniform("uPointColor");
  p.pointSpot = g.Uniform("uPointSpot");
  // glUniform writes to the program in use, and the value stays with that program, so the texture
  // units are set once here and not per draw.
  g.Use();
  glUniform1i(g.Uniform("uAlbedo"), kAlbedoUnit);
  glUniform1i(g.Uniform("uNormalMap"), kNormalUnit);
  glUniform1i(g.Uniform("uEmissive"), kEmissiveUnit);
  glUniform1i(g.Uniform("uShadowMap"), kShadowUnit);
  return p;
}

SceneRenderer::ShadowProgram SceneRenderer::MakeShadowProgram(bool skinned) const {
  std::string defines = skinned ? Defines({{true, "SKINNED"}}) : "#define INSTANCES " + std::to_string(shaders::kShadowInstances) + "\n";
  ShadowProgram p;
  p.program = std::make_unique<GlProgram>(skinned ? "skinned shadow" : "shadow", defines + shaders::kShadowVertex, shaders::kShadowFragment);
  p.model = p.program->Uniform(skinned ? "uModel" : "uModels");
  p.lightViewProjection = p.program->Uniform("uLightViewProjection");
  p.normalOffset = p.program->Uniform("uNormalOffset");
  p.joints = p.program->Uniform("uJoints");
  return p;
}

// --- The frame ----------------------------------------------------------------------------------

void SceneRenderer::Draw(engine::Runtime& runtime, glm::ivec2 size, bool debugOverlay) {
  stats_ = {};
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  std::vector<engine::Camera*> cameras;
  // Without a registry the list stays empty and Draw returns below, which is why the gathering and
  // drawing methods use the registry without a null check.
  if (registry != nullptr)
    for (engine::Camera* camera : registry->cameras())
      if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  // Lower depth is drawn first and later cameras land on top. The stable sort keeps cameras of
  // equal depth in the registry's order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the depth mask: with writes off it would leave the old depth in place.
  glDepthMask(GL_TRUE);
  if (cameras.empty()) {
    // Nothing looks at the scene (a menu of UI only): a dark backdrop for the canvases.
    glClearColor(0.08f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Below full resolution, or with its depth to be read, the view goes into a target of its own.
  useTarget_ = quality_.resolutionScale < 0.999f || quality_.softParticles;
  viewSize_ = useTarget_ ? glm::max(glm::ivec2(glm::vec2(size) * quality_.resolutionScale + 0.5f), glm::ivec2(1)) : size;
  if (useTarget_) target_.Resize(viewSize_);

  const engine::AssetFolder& folder = runtime.GetSystem<engine::SceneLoadSystem>().assetFolder();
  // Items are gathered once for all cameras. Only the first camera's position decides which
  // animated models are near enough to be posed.
  Gather(runtime, folder, cameras.front()->transform().position());
  // Shared by the cameras of this frame: DrawCamera sets it once the shadow map is filled, so the
  // map is drawn at most once.
  bool shadowsDone = false;
  for (engine::Camera* camera : cameras) {
    ++stats_.cameras;
    DrawCamera(runtime, *camera, viewSize_, debugOverlay, shadowsDone);
  }
  if (useTarget_) target_.BlitToWindow(size);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  stats_.textureBytes = textures_.gpuBytes();
}

// --- Gathering ----------------------------------------------------------------------------------

void SceneRenderer::Gather(engine::Runtime& runtime, const engine::AssetFolder& folder, glm::vec3 eye) {
  items_.clear();
  glowSpheres_.clear();
  surfaces_.clear();
  palette_.clear();
  // A pose lasts one frame: each is marked stale here and made fresh by PoseOf when asked for.
  // What is still stale at the end is dropped, and that includes models too far away to be posed.
  // As the key is an address, a pose carried over could otherwise be taken for that of a new
  // renderer at the same place.
  for (auto& [renderer, posed] : poses_) posed.valid = false;
  PreloadTextures(runtime, folder);
  GatherMeshes(runtime, folder);
  GatherModels(runtime, folder, eye);
  // Poses of renderers that are gone would otherwise be kept for ever.
  std::erase_if(poses_, [](const auto& entry) { return !entry.second.valid; });
}

void SceneRenderer::PreloadTextures(engine::Runtime& runtime, const engine::AssetFolder& folder) {
  // Asked for one by one as the renderers come, a level's textures would be decoded a
  // model at a time on its first frame. Most frames find nothing new: one look each.
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  auto& library = runtime.GetSystem<engine::ModelLibrary>();
  std::vector<std::pair<std::string, TextureKind>> paths;
  // Renderers that are switched off count too, so their textures are ready before they first show.
  for (const engine::MeshRenderer* renderer : registry->renderers()) {
    const std::string& name = renderer->material.name;
    if (name.empty() || !engine::IsValidAssetName(name) || materialTextures_.contains(folder.Describe(name))) continue;
    for (auto [suffix, kind] : {std::pair{"", TextureKind::Color}, {"_n", TextureKind::Data}})
      if (std::string path = "textures/" + name + suffix + ".png"; folder.Exists(path)) paths.emplace_back(path, kind);
  }
  for (const engine::ModelRenderer* renderer : registry->modelRenderers()) {
    if (renderer->model.empty()) continue;
    std::shared_ptr<const engine::Model> model = library.Find(renderer->model);
    if (!model || models_.Contains(*model)) continue;
    for (const engine::ModelMaterial& material : model->materials)
      for (auto [path, kind] : {std::pair{&material.baseColorTexture, TextureKind::Color}, {&material.normalTexture, TextureKind::Data},
                                {&material.emissiveTexture, TextureKind::Color}})
        if (!path->empty()) paths.emplace_back(*path, kind);
  }
  if (!paths.empty()) textures_.Preload(folder, paths);
}

// Appends a new Surface on each call and returns its index, not a pointer, because the vector may
// move as it grows. Equal surfaces are not merged here; Batch compares them by value.
int SceneRenderer::SurfaceOf(const engine::Material& material, const engine::AssetFolder& folder) {
  Surface surface;
  engine::Color color = material.color();
  surface.baseColor = glm::vec4(ToLinear(Rgb(color)), color.a);
  surface.emission = LinearEmission(material.emissionColor());
  surface.roughness = material.roughness;
  surface.metallic = material.metallic;
  surface.uvTransform = glm::vec3(1.0f / material.tiling, 1.0f / material.tiling, 1);
  surface.blend = color.a < 0.999f;
  surface.albedo = textures_.white();
  surface.normalMap = textures_.flatNormal();
  surface.emissiveMap = textures_.black();
  if (!material.name.empty()) {
    const MaterialTextures& found = MaterialTexturesOf(material.name, folder);
    surface.albedo = found.albedo;
    // A normalMap of 0 in the cache means the material has none. The map is loaded whatever the
    // quality, so turning normal maps on later only needs this test to pass.
    if (quality_.normalMaps && found.normalMap != 0) {
      surface.normalMap = found.normalMap;
      surface.hasNormalMap = true;
    }
  }
  surfaces_.push_back(surface);
  return static_cast<int>(surfaces_.size()) - 1;
}

// The result is kept even when a file is missing or the name is invalid, so the folder is searched
// and the error logged once per key and not in each frame.
const SceneRenderer::MaterialTextures& SceneRenderer::MaterialTexturesOf(const std::string& name, const engine::AssetFolder& folder) {
  std::string key = folder.Describe(name);
  if (auto found = materialTextures_.find(key); found != materialTextures_.end()) return found->second;
  MaterialTextures textures{textures_.white(), 0};
  if (engine::IsValidAssetName(name)) {
    // A material names its colour texture, and its normal map comes along when there is one.
    std::string albedo = "textures/" + name + ".png";
    std::string normal = "textures/" + name + "_n.png";
    if (folder.Exists(albedo)) textures.albedo = textures_.Get(folder, albedo, TextureKind::Color);
    else engine::Log::Error("material \"" + name + "\": no texture " + folder.Describe(albedo) + "; drawing its colour alone");
    if (folder.Exists(normal)) textures.normalMap = textures_.Get(folder, normal, TextureKind::Data);
  } else {
    engine::Log::Error("material \"" + name + "\" is not a valid asset name; drawing its colour alone");
  }
  return materialTextures_.emplace(key, textures).first->second;
}

void SceneRenderer::GatherMeshes(engine::Runtime& runtime, const engine::AssetFolder& folder) {
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  for (const engine::MeshRenderer* renderer : registry->renderers()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const GpuMesh& mesh = meshes_.Get(renderer->mesh, renderer->meshName);
    Item item;
    item.mesh = &mesh;
    item.shape = renderer->mesh;
    item.meshName = &renderer->meshName;
    item.indexCount = static_cast<std::uint32_t>(mesh.indexCount);
    item.model = renderer->transform().localToWorldMatrix();
    // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly: a
    // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1). No axis may have a scale of 0, as such
    // a matrix has no inverse.
    item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    item.centre = glm::vec3(item.model * glm::vec4(mesh.boundsCenter, 1));
    item.radius = mesh.boundsRadius * LargestScale(item.model);
    // A layer is one bit of the camera's mask; & 31 keeps the shift within 32 bits, so layer 33
    // would share bit 1.
    item.layerBit = 1 << (renderer->gameObject().layer() & 31);
    item.castShadows = renderer->castShadows;
    // Planes and quads are single-sided in the engine's convention; the rest are closed.
    item.closed = renderer->mesh != engine::MeshShape::Plane && renderer->mesh != engine::MeshShape::Quad;
    item.surface = SurfaceOf(renderer->material, folder);
    engine::Color emission = renderer->material.emissionColor();
    // One channel brighter than white is enough to glow. The colour is kept as authored, not in
    // linear light, because Cull hands it on to the halo as it is.
    if (std::max({emission.r, emission.g, emission.b}) > 1) {
      item.glow = Rgb(emission);
      item.glowFirst = static_cast<int>(glowSpheres_.size());
      item.glowCount = 1;
      glowSpheres_.push_back({item.centre, item.radius});
    }
    // A glowing box stays whole: AddBox copies the item for each piece, and each copy would draw
    // the same halo again.
    if (renderer->mesh == engine::MeshShape::Box && item.glowCount == 0 && quality_.pixelLights) AddBox(item);
    else items_.push_back(item);
  }
}

void SceneRenderer::AddBox(const Item& box) {
  // One set of four lamps for a map's whole ground would end every lamp's pool in a
  // straight line where the next surface picks others; a piece this size is reached by
  // a few lamps at most, and it is culled by itself. Lit per vertex, the pieces' corners
  // would only paint their triangles with lamp light: there the box stays whole.
  constexpr float kPieceMetres = 16;
  // The unit box is 1 across, so the lengths of the matrix's columns are its edges in metres.
  // Example: 40 by 1 by 20 metres gives 3 by 1 by 2 pieces, each 13.3 by 1 by 10.
  glm::vec3 size(glm::length(glm::vec3(box.model[0])), glm::length(glm::vec3(box.model[1])), glm::length(glm::vec3(box.model[2])));
  glm::ivec3 count = glm::max(glm::ivec3(glm::ceil(size / kPieceMetres)), glm::ivec3(1));
  if (count == glm::ivec3(1)) {
    items_.push_back(box);
    return;
  }
  glm::vec3 share = 1.0f / glm::vec3(count);
  glm::mat4 pieceScale = glm::scale(glm::mat4(1), share);
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(box.model * pieceScale)));
  for (int x = 0; x < count.x; ++x)
    for (int y = 0; y < count.y; ++y)
      for (int z = 0; z < count.z; ++z) {
        glm::vec3 centre = (glm::vec3(x, y, z) + 0.5f) * share - 0.5f;  // in the unit box
        Item piece = box;
        // Read from right to left: shrink the unit box to a piece, move it to its cell, then apply
        // the box's own matrix, so the pieces follow its rotation and fill it without gaps.
        piece.model = box.model * glm::translate(glm::mat4(1), centre) * pieceScale;
        piece.normalMatrix = normalMatrix;
        piece.centre = glm::vec3(box.model * glm::vec4(centre, 1));
        piece.radius = 0.5f * glm::length(size * share);
        // Where the piece's centre lies along the box's axes, in metres: -13.3, 0 and 13.3 for
        // three pieces across 40. The surface program gets it as uUvOrigins, so that a piece's
        // texture can carry on from its neighbour's.
        piece.uvOrigin = centre * size;
        items_.push_back(piece);
      }
}

const std::vector<glm::mat4>* SceneRenderer::PoseOf(const engine::ModelRenderer& renderer, const engine::Model& model) {
  // Creates the entry on first use. A carrier may be asked for by what it carries before its own
  // turn comes, or by several of them; the first call does the work and the rest get the same
  // matrices.
  Posed& posed = poses_[&renderer];
  if (posed.valid) return &posed.nodes;
  engine::ModelRenderer::Playback playback = renderer.playback();
  engine::ClipLayer layers[2];
  int count = 0;
  // The current clip is weighted by blend and the one it came from by the rest: a blend of 0.25
  // gives 0.25 and 0.75. At 1 the old clip is left out. A clip that is not found adds no layer, so
  // Evaluate may get none.
  if (const engine::ModelClip* clip = model.FindClip(playback.clip)) layers[count++] = {clip, playback.time, playback.loop, playback.blend};
  if (const engine::ModelClip* from = model.FindClip(playback.fromClip); from != nullptr && playback.blend < 1)
    layers[count++] = {from, playback.fromTime, playback.fromLoop, 1 - playback.blend};
  pose_.Evaluate(model, std::span<const engine::ClipLayer>(layers, static_cast<size_t>(count)), posed.nodes);
  posed.valid = true;
  return &posed.nodes;
}

void SceneRenderer::GatherModels(engine::Runtime& runtime, const engine::AssetFolder& folder, glm::vec3 eye) {
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  auto& library = runtime.GetSystem<engine::ModelLibrary>();
  for (const engine::ModelRenderer* renderer : registry->modelRenderers()) {
    if (!renderer->isActiveAndEnabled() || renderer->model.empty()) continue;
    std::shared_ptr<const engine::Model> model = library.Find(renderer->model);
    if (!model) continue;
    const GpuModel& gpu = models_.Get(model, folder, textures_);
    glm::mat4 world = renderer->transform().localToWorldMatrix();
    if (!renderer->attachTo.empty()) {
      // Carried by a node of the nearest ancestor's model: placed relative to that node
      // as the node moves with its clip.
      for (engine::Transform* up = renderer->transform().parent(); up != nullptr; up = up->parent()) {
        // Ancestors without an enabled model are passed over. The first one that has it ends the
        // search, whether or not its model has the node; if it does not, the renderer keeps its
        // own transform.
        auto* carrier = up->gameObject().GetComponent<engine::ModelRenderer>();
        if (carrier == nullptr || !carrier->isActiveAndEnabled()) continue;
        std::shared_ptr<const engine::Model> carried = library.Find(carrier->model);
        int node = carried ? carried->FindNode(renderer->attachTo) : -1;
        if (node >= 0) {
          // inverse(carrierWorld) * world is the renderer's place relative to the carrier, and the
          // node's matrix goes in between. Example without rotation: a carrier at x = 10, the
          // renderer at x = 11 and a node 2 up put it at x = 11, y = 2.
          glm::mat4 carrierWorld = up->localToWorldMatrix();
          world = carrierWorld * (*PoseOf(*carrier, *carried))[static_cast<size_t>(node)] * glm::inverse(carrierWorld) * world;
        }
        break;
      }
    }
    bool animated = model->skin || !model->clips.empty();
    float scale = LargestScale(world);
    // A clip moves limbs past the pose at rest: some room around it.
    float radius = gpu.boundsRadius * scale * (animated ? 1.3f : 1.0f);
    glm::vec3 centre = glm::vec3(world * glm::vec4(gpu.boundsCenter, 1));
    const std::vector<glm::mat4>* nodes = nullptr;
    int joints = -1;
    // Posed only near enough to be seen: far models stand at rest, unseen.
    if (animated && glm::distance(centre, eye) - radius < kShadowReach * 3) {
      nodes = PoseOf(*renderer, *model);
      if (model->skin) {
        engine::ModelPose::Skin(*model, *nodes, jointScratch_);
        // The model's joints begin at this index in the shared palette. An index is kept because
        // the vector may move as later models are added.
        joints = static_cast<int>(palette_.size());
        palette_.insert(palette_.end(), jointScratch_.begin(), jointScratch_.end());
      }
    }
    glm::vec3 tint = ToLinear(Rgb(renderer->material.color()));
    float alpha = renderer->material.color().a;
    glm::vec3 addedEmission = LinearEmission(renderer->material.emissionColor());
    // Characters (skinned) are rimmed and lit up so they read against the dark.
    float rim = model->skin ? 1.0f : 0.0f;
    // The model's surfaces are copied in their order, so a primitive's material number plus
    // firstSurface finds its own. The copies are tinted and the shared GpuModel is left alone, as
    // other renderers may show the same model in other colours.
    int firstSurface = static_cast<int>(surfaces_.size());
    for (const Surface& source : gpu.surfaces) {
      Surface surface = source;
      surface.baseColor *= glm::vec4(tint, alpha);
      surface.emission += addedEmission;
      surface.blend = surface.blend || alpha < 0.999f;
      if (!quality_.normalMaps) surface.hasNormalMap = false;
      surface.rim = rim;
      surfaces_.push_back(surface);
    }
    for (const engine::ModelPart& part : model->parts) {
      const engine::ModelMesh& mesh = model->meshes[static_cast<size_t>(part.mesh)];
      glm::mat4 matrix = world;
      // A part without a node sits at the model's origin, and a model that was not posed takes its
      // rest matrices.
      if (part.node >= 0) matrix = world * (nodes != nullptr ? (*nodes)[static_cast<size_t>(part.node)] : model->RestMatrix(part.node));
      glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
      for (size_t p = 0; p < mesh.primitives.size(); ++p) {
        const engine::ModelPrimitive& primitive = mesh.primitives[p];
        Item item;
        item.mesh = &gpu.meshes[static_cast<size_t>(part.mesh)];
        item.firstIndex = primitive.firstIndex;
        item.indexCount = primitive.indexCount;
        item.surface = firstSurface + primitive.material;
        item.model = matrix;
        item.normalMatrix = normalMatrix;
        // The parts share the whole model's sphere, so they are culled together and sorted at the
        // same distance.
        item.centre = centre;
        item.radius = radius;
        item.joints = mesh.skinned ? joints : -1;
        // Skinned vertices cannot be placed without joints, so the mesh is left out; rigid parts
        // of the same model are still drawn at rest.
        if (mesh.skinned && joints < 0) continue;  // too far to be posed
        item.layerBit = 1 << (renderer->gameObject().layer() & 31);
        item.castShadows = renderer->castShadows;
        const Surface& surface = surfaces_[static_cast<size_t>(item.surface)];
        item.closed = !surface.doubleSided;
        // A lamp's bulb glows like a bright mesh, from its own triangles (a character's
        // limbs move away from theirs: they do not glow).
        float peak = std::max({surface.emission.r, surface.emission.g, surface.emission.b});
        if (peak > 1 && !mesh.skinned) {
          // Surface emission is in linear light while a mesh's glow is kept as authored, so the
          // hue is turned back with the power 1 / 2.2. Example: (4, 1, 0) has a peak of 4 and a
          // hue of (1, 0.25, 0), which becomes about (1, 0.53, 0), times 4.
          item.glow = glm::pow(surface.emission / peak, glm::vec3(1 / 2.2f)) * peak;
          item.glowFirst = static_cast<int>(glowSpheres_.size());
          for (const GpuModel::Sphere& piece : gpu.primitivePieces[static_cast<size_t>(part.mesh)][p])
            glowSpheres_.push_back({glm::vec3(matrix * glm::vec4(piece.centre, 1)), piece.radius * LargestScale(matrix)});
          item.glowCount = static_cast<int>(glowSpheres_.size()) - item.glowFirst;
        }
        items_.push_back(item);
      }
    }
  }
}

// --- One camera -----------------------------------------------------------------------------------

SceneRenderer::View SceneRenderer::MakeView(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size) const {
  const engine::Transform& transform = camera.transform();
  float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
  float nearPlane = std::max(camera.nearClipPlane, 0.001f);
  float farPlane = FarPlane(camera, quality_.drawDistance);
  View view{};
  // glm::perspective looks down negative z, while the camera's matrix has what is ahead at
  // positive z; the flip joins the two.
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  view.view = mirrorZ * camera.worldToCameraMatrix();
  // At 180 degrees the tangent of half the angle has no finite value, and at 0 the view has no
  // width, so both ends are kept off.
  float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  view.projection = glm::perspective(fov, aspect, nearPlane, farPlane);
  view.viewProjection = view.projection * view.view;
  view.position = transform.position();
  view.right = transform.right();
  view.up = transform.up();
  view.forward = transform.forward();
  view.tanHalfFov = std::tan(fov * 0.5f);
  view.aspect = aspect;
  view.nearPlane = nearPlane;
  view.farPlane = farPlane;
  view.cullingMask = camera.cullingMask;
  const glm::mat4& m = view.viewProjection;
  // In clip space a point is inside when -w <= x <= w, and the same for y and z, so the matrix's
  // last row plus or minus row i gives a pair of planes. The order is left, right, bottom, top,
  // near, far, with normals pointing in; DrawShadows relies on the first four being the sides.
  for (int i = 0; i < 3; ++i) {
    glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    glm::vec4 rowI(m[0][i], m[1][i], m[2][i], m[3][i]);
    view.frustum[i * 2] = row3 + rowI;
    view.frustum[i * 2 + 1] = row3 - rowI;
  }
  // With unit normals a plane's result is a distance in metres that can be compared with a
  // sphere's radius.
  for (glm::vec4& plane : view.frustum) plane /= glm::length(glm::vec3(plane));
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  // With the thinnest fog LookFor gives, 1.98 / far, the limit below is 2.35 / 1.98 = 1.19 times
  // the far plane, so the far plane culls first. A thicker fog of 0.02 brings the limit in to
  // 117.5 metres.
  view.look = LookFor(registry->activeRenderSettings(), camera, farPlane);
  // exp(-(2.35)^2) leaves 0.4 % of a mesh's colour: nothing to see.
  view.fogHidesBeyond = 2.35f / view.look.fogDensity;
  return view;
}

void SceneRenderer::Cull(const View& view) {
  opaque_.clear();
  transparent_.clear();
  glows_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    // Not const: the distance and, for items with a mesh name, the mesh and index count are
    // rewritten for this camera. DrawShadows and DrawSurfaces read them afterwards, so Cull must
    // run before both.
    Item& item = items_[i];
    if ((item.layerBit & view.cullingMask) == 0) continue;
    bool outside = false;
    for (const glm::vec4& plane : view.frustum)
      if (glm::dot(glm::vec3(plane), item.centre) + plane.w < -item.radius) outside = true;
    item.distance = glm::distance(item.centre, view.position);
    // Past where the fog hides everything, a mesh would only paint the fog's colour.
    if (outside || item.distance - item.radius > view.fogHidesBeyond) {
      ++stats_.meshesCulled;
      continue;
    }
    if (item.meshName != nullptr) {
      // Small on screen, round shapes need fewer triangles. The share of the view's
      // half-height the mesh covers picks the level.
      float covers = item.radius / std::max(item.distance * view.tanHalfFov, 1e-4f);
      // Example with a tanHalfFov of 0.5 and a radius of 1 metre: at 10 metres the mesh covers 0.2
      // and gets level 0, at 30 metres 0.067 and level 1, at 100 metres 0.02 and level 2.
      int level = covers > 0.08f ? 0 : covers > 0.025f ? 1 : 2;
      item.mesh = &meshes_.Get(item.shape, *item.meshName, level);
      item.indexCount = static_cast<std::uint32_t>(item.mesh->indexCount);
    }
    float peak = std::max({item.glow.r, item.glow.g, item.glow.b});
    for (int g = item.glowFirst; view.glowStrength > 0.01f && peak > 1 && g < item.glowFirst + item.glowCount; ++g) {
      const GpuModel::Sphere& sphere = glowSpheres_[static_cast<size_t>(g)];
      float glowDistance = glm::distance(sphere.centre, view.position);
      if (glowDistance <= sphere.radius) continue;
      glm::vec3 toCamera = (view.position - sphere.centre) / glowDistance;
      float seen = glowDistance * view.look.fogDensity;  // the fog veils a glow as it does the mesh
      // The halo is moved from the centre to the side of the sphere that faces the camera, so the
      // depth test does not hide it in its own mesh. Its half size is 4 radii. Example: at full
      // strength, where distance times fog density is 1, its alpha is 0.75 * exp(-1), about 0.28.
      glows_.push_back({sphere.centre + toCamera * sphere.radius, glm::vec2(sphere.radius * kGlowSize), glm::vec3(0), 0,
                        glm::vec4(item.glow / peak, kGlowAlpha * view.glowStrength * std::exp(-seen * seen)), glm::vec4(0), glowDistance, 0});
    }
    if (surfaces_[static_cast<size_t>(item.surface)].blend) transparent_.push_back(static_cast<int>(i));
    else opaque_.push_back(static_cast<int>(i));
  }
  // Near to far for opaque surfaces (the depth test rejects hidden pixels before they are
  // shaded), far to near for transparent ones (they blend over what is behind).
  std::sort(opaque_.begin(), opaque_.end(), [this](int a, int b) { return items_[static_cast<size_t>(a)].distance < items_[static_cast<size_t>(b)].distance; });
  std::sort(transparent_.begin(), transparent_.end(),
            [this](int a, int b) { return items_[static_cast<size_t>(a)].distance > items_[static_cast<size_t>(b)].distance; });
}

SceneRenderer::Daylight SceneRenderer::DaylightOf(const Look& look, const FrameLights& lights) {
  Daylight light{};
  light.sky = ToLinear(glm::mix(look.horizon, look.zenith, 0.5f)) * look.ambient;
  light.ground = ToLinear(look.ground) * look.ambient;
  if (lights.hasSun) {
    // The peak is at least 1, so a dim sun only goes through ToLinear, while a bright one has its
    // hue converted and its strength multiplied back. Without a sun, light.sun keeps the zero it
    // was created with.
    float peak = std::max({1.0f, lights.sunColor.r, lights.sunColor.g, lights.sunColor.b});
    light.sun = ToLinear(glm::clamp(lights.sunColor / peak, 0.0f, 1.0f)) * peak;
  }
  auto luminance = [](glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  // One number for how light the place is: DrawCamera fades the glows by it and DrawSurfaces sets
  // the characters' fill by it.
  light.brightness = luminance(light.sky) + luminance(light.sun) * 0.5f;
  return light;
}

void SceneRenderer::DrawCamera(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size, bool debugOverlay, bool& shadowsDone) {
  View view = MakeView(runtime, camera, size);
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  FrameLights lights = FrameLights::Choose(registry->lights(), view.position);
  if (std::cmp_greater(lights.local.size(), quality_.localLights)) lights.local.resize(static_cast<size_t>(quality_.localLights));  // the most important first
  stats_.localLights = std::max(stats_.localLights, static_cast<int>(lights.local.size()));
  // A glow is the eye dazzled by a lamp against the dark: the moonlit harbour (0.1) shows
  // it whole, dusk (0.3) half, a sunlit map (0.7 and more) not at all.
  view.glowStrength = quality_.glows ? 1 - glm::smoothstep(0.15f, 0.45f, DaylightOf(view.look, lights).brightness) : 0;
  // Needs the glow strength set just above, and has to come before the shadows, which use the
  // meshes it picks.
  Cull(view);

  // The sun's shadow follows the first camera that draws the world; a view model's camera
  // after it is lit by the same map.
  bool worldCamera = camera.clearFlags == engine::CameraClearFlags::Skybox || camera.clearFlags == engine::CameraClearFlags::SolidColor;
  if (!shadowsDone && worldCamera && shadows_.enabled() && lights.hasSun) {
    DrawShadows(view, lights);
    shadowsDone = true;
  }

  // Drawing the shadow map moves the framebuffer and viewport away, so both are set here for each
  // camera.
  glBindFramebuffer(GL_FRAMEBUFFER, SceneFramebuffer());
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what the meshes leave
      break;
    case engine::CameraClearFlags::SolidColor: {
      engine::Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // The picture stays while its depth goes, so a view model is drawn over the world and not cut
    // by it.
    case engine::CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::Nothing: break;
  }

  // The order matters: opaque surfaces lay down the depth, the sky fills only what is left open,
  // decals blend onto the opaque surfaces, and transparent surfaces and particles go over all of
  // that. Soft particles also read the depth, so it must be complete by then.
  DrawSurfaces(opaque_, view, lights, false);
  if (camera.clearFlags == engine::CameraClearFlags::Skybox) DrawSky(view, lights);
  DrawDecals(runtime, view, lights);
  DrawSurfaces(transparent_, view, lights, true);
  DrawParticles(runtime, runtime.GetSystem<engine::SceneLoadSystem>().assetFolder(), view);
  if (debugOverlay) DrawDebugLines(runtime, view);
}

void SceneRenderer::DrawShadows(const View& view, const FrameLights& lights) {
  // The shadowed range ends at 70 metres or where the fog hides everything, whichever is nearer,
  // so no texels are spent on what cannot be seen.
  shadows_.Fit(view.position, view.forward, view.right, view.up, view.tanHalfFov, view.aspect, view.nearPlane,
               std::min(kShadowReach, view.fogHidesBeyond), lights.sunDirection);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Closed shapes cast from their faces turned away from the sun (the light's view mirrors
  // the winding, so the usual culling drops the sunward ones): half the work, and a lit
  // face never shadows itself. Open shapes cast from both faces.
  int culling = -1;
  // Stored depths are pushed a little away from the sun, more on steep slopes, so that rounding
  // does not make a surface shade itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glm::vec3 sun = lights.sunDirection;
  for (int c = 0; c < shadows_.cascades(); ++c) {
    const ShadowMap::Cascade& cascade = shadows_.cascade(c);
    shadows_.BeginCascade(c);
    // The width of one texel in the world: a tile spans twice the cascade's radius, so 50 metres
    // at 1024 texels gives 0.098. The normal offset below is 1.5 of these, about 0.146 metres.
    float texel = 2 * cascade.radius / static_cast<float>(shadows_.tileSize());
    // Only a caster whose shadow can fall in the cascade's slice of the view is drawn: its
    // sphere, swept along the light through the tile's depth, must reach into the slice.
    // The tile's sphere also holds what lies behind the camera and beside the view.
    const glm::vec4 slice[6] = {view.frustum[0], view.frustum[1], view.frustum[2], view.frustum[3],
                                glm::vec4(view.forward, -glm::dot(view.forward, view.position) - cascade.from),
                                glm::vec4(-view.forward, glm::dot(view.forward, view.position) + cascade.to)};
    // sunDirection is the way the light travels, so this carries a caster's sphere to where its
    // shadow may fall. The length is the whole depth of the light's view, from radius +
    // kCasterReach before the centre to radius behind it.
    glm::vec3 sweep = sun * (2 * cascade.radius + ShadowMap::kCasterReach);
    casters_.clear();
    // Goes through items_ and not the culled lists, since something outside the view can still
    // throw its shadow into it.
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (!item.castShadows || (item.layerBit & view.cullingMask) == 0) continue;
      // Inside the tile's sphere, or between it and the sun: a cylinder along the light.
      glm::vec3 offset = item.centre - cascade.centre;
      // The offset is split into a part along the light and a rest across it. The rest decides
      // whether the shadow can land in the tile; along the light, a caster may stand much further
      // off on the sun's side than behind the centre.
      float along = glm::dot(offset, sun);
      float across = glm::length(offset - sun * along);
      if (across > cascade.radius + item.radius || along > cascade.radius + item.radius) continue;
      if (along < -(cascade.radius + ShadowMap::kCasterReach + item.radius)) continue;  // before the light's near plane
      if (!ShadowReaches(slice, item.centre, sweep, item.radius)) continue;
      casters_.push_back(static_cast<int>(i));
    }
    // The same triangles side by side, to be drawn as instances of one draw; skinned
    // casters each by themselves.
    auto key = [this](int index) {
      const Item& item = items_[static_cast<size_t>(index)];
      // Static casters sort before skinned ones, so a cascade switches from one program to the
      // other at most once, and closed shapes are grouped within each, so culling seldom changes.
      // Surfaces play no part, so copies in different colours can share a draw.
      return std::make_tuple(item.joints >= 0, item.closed, item.mesh->vertexArray, item.firstIndex, item.indexCount);
    };
    std::sort(casters_.begin(), casters_.end(), [&key](int a, int b) { return key(a) < key(b); });
    // Reset for each cascade, because the light matrix and the offset differ and must be sent
    // again even if the same program is still in use.
    int bound = -1;
    for (size_t at = 0; at < casters_.size();) {
      const Item& first = items_[static_cast<size_t>(casters_[at])];
      int skinned = first.joints >= 0 ? 1 : 0;
      size_t end = at + 1;
      if (skinned == 0)
        while (end < casters_.size() && end - at < static_cast<size_t>(shaders::kShadowInstances) && key(casters_[end]) == key(casters_[at])) ++end;
      // culling starts at -1, which matches neither answer, so the first caster sets the GL state
      // and later ones only when it changes.
      if (int cull = first.closed ? 1 : 0; cull != culling) {
        if (cull != 0) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        culling = cull;
      }
      ShadowProgram& program = shadow_[skinned];
      if (bound != skinned) {
        program.program->Use();
        SetMat4(program.lightViewProjection, cascade.viewProjection);
        glUniform1f(program.normalOffset, texel * 1.5f);
        bound = skinned;
      }
      instanceModels_.clear();
      for (size_t k = at; k < end; ++k) instanceModels_.push_back(items_[static_cast<size_t>(casters_[k])].model);
      glUniformMatrix4fv(program.model, static_cast<GLsizei>(instanceModels_.size()), GL_FALSE, glm::value_ptr(instanceModels_[0]));
      // The item knows where its joints begin but not how many there are, so up to kMaxJoints
      // matrices are sent, cut off at the palette's end so that nothing is read past it. Those
      // beyond its own skin belong to the models after it.
      if (skinned != 0)
        glUniformMatrix4fv(program.joints, static_cast<GLsizei>(std::min<size_t>(shaders::kMaxJoints, palette_.size() - static_cast<size_t>(first.joints))),
                           GL_FALSE, glm::value_ptr(palette_[static_cast<size_t>(first.joints)]));
      glBindVertexArray(first.mesh->vertexArray);
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<size_t>(first.firstIndex) * sizeof(std::uint32_t)), static_cast<GLsizei>(end - at));
      stats_.shadowCasters += static_cast<int>(end - at);
      ++stats_.drawCalls;
      at = end;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawSurfaces(const std::vector<int>& items, const View& view, const FrameLights& lights, bool blend) {
  if (items.empty()) return;
  const Look& look = view.look;
  const Daylight daylight = DaylightOf(look, lights);
  const glm::vec3 skyLight = daylight.sky, groundLight = daylight.ground, sunColor = daylight.sun;
  bool shadowed = shadows_.enabled() && lights.hasSun;
  if (shadowed) BindTexture(kShadowUnit, shadows_.texture());
  // A character stays readable however dark the map: the light round it is topped up to
  // a floor, from the camera's side, and its rim lit with at least a moonlit blue.
  glm::vec3 characterFill = glm::vec3(0.85f, 0.9f, 1.0f) * std::clamp(kCharacterLightFloor - daylight.brightness, 0.0f, kCharacterLightFloor);
  glm::vec3 characterRim = glm::max(skyLight, glm::vec3(0.25f, 0.3f, 0.4f));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against the opaque depth but do not write their own, so one
    // does not cut out another, or a particle, behind it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  Batch(items, lights, blend);
  // Uniform values stay with their program, so each of the two gets the view's values once per
  // call, however often the loop switches between them.
  bool frameSet[2] = {false, false};
  int bound = -1;
  // No batch has this mask, since at most kMaxPointLights bits are set in one. The first batch of
  // each program therefore sends its lamps even when there are none, which sets the count to 0.
  unsigned uploadedLights[2] = {~0u, ~0u};
  int culling = -1;
  for (const SurfaceBatch& batch : surfaceBatches_) {
    const Item& item = items_[static_cast<size_t>(batchMembers_[static_cast<size_t>(batch.first)])];
    const Surface& surface = surfaces_[static_cast<size_t>(item.surface)];
    int skinned = item.joints >= 0 ? 1 : 0;
    SurfaceProgram& p = surface_[skinned];
    if (bound != skinned) {
      p.program->Use();
      bound = skinned;
    }
    if (!frameSet[skinned]) {
      frameSet[skinned] = true;
      SetMat4(p.viewProjection, view.viewProjection);
      SetVec3(p.cameraPosition, view.position);
      SetVec3(p.sunDirection, lights.sunDirection);
      SetVec3(p.sunColor, sunColor);
      SetVec3(p.skyLight, skyLight);
      SetVec3(p.groundLight, groundLight);
      SetVec3(p.fogColor, look.fogColor);
      glUniform1f(p.fogDensity, look.fogDensity);
      if (shadowed) {
        SetMat4(p.shadowMatrix0, shadows_.cascade(0).lookup);
        if (shadows_.cascades() > 1) SetMat4(p.shadowMatrix1, shadows_.cascade(1).lookup);
        glUniform2f(p.shadowParams, 1.0f / static_cast<float>(shadows_.tileSize() * shadows_.cascades()), shadows_.split());
      }
    }
    // The lamps' uniforms change only when the set does.
    if (batch.lamps != uploadedLights[skinned]) {
      uploadedLights[skinned] = batch.lamps;
      glm::vec4 positionRange[shaders::kMaxPointLights];
      glm::vec3 colors[shaders::kMaxPointLights];
      glm::vec4 spots[shaders::kMaxPointLights];
      GLsizei count = 0;
      for (size_t i = 0; i < lights.local.size() && count < shaders::kMaxPointLights; ++i) {
        // Bit i of the mask is lamp i of lights.local, the numbering LampsReaching used, so the
        // list must not change between the two.
        if ((batch.lamps & (1u << i)) == 0) continue;
        const LocalLight& light = lights.local[i];
        positionRange[count] = glm::vec4(light.position, light.range);
        float peak = std::max({light.color.r, light.color.g, light.color.b, 1.0f});
        colors[count] = ToLinear(glm::clamp(light.color / peak, 0.0f, 1.0f)) * peak;
        spots[count] = glm::vec4(light.direction, light.cosHalfAngle);
        ++count;
      }
      glUniform1i(p.pointCount, count);
      if (count > 0) {
        glUniform4fv(p.pointPositionRange, count, glm::value_ptr(positionRange[0]));
        glUniform3fv(p.pointColor, count, glm::value_ptr(colors[0]));
        glUniform4fv(p.pointSpot, count, glm::value_ptr(spots[0]));
      }
    }
    instanceModels_.clear();
    instanceNormals_.clear();
    instanceUvOrigins_.clear();
    for (int k = batch.first; k < batch.first + batch.count; ++k) {
      const Item& member = items_[static_cast<size_t>(batchMembers_[static_cast<size_t>(k)])];
      instanceModels_.push_back(member.model);
      instanceNormals_.push_back(member.normalMatrix);
      instanceUvOrigins_.push_back(member.uvOrigin);
    }
    glUniformMatrix4fv(p.model, batch.count, GL_FALSE, glm::value_ptr(instanceModels_[0]));
    glUniformMatrix3fv(p.normalMatrix, batch.count, GL_FALSE, glm::value_ptr(instanceNormals_[0]));
    if (skinned == 0) glUniform3fv(p.uvOrigins, batch.count, glm::value_ptr(instanceUvOrigins_[0]));
    if (skinned != 0)
      glUniformMatrix4fv(p.joints, static_cast<GLsizei>(std::min<size_t>(shaders::kMaxJoints, palette_.size() - static_cast<size_t>(item.joints))), GL_FALSE,
                         glm::value_ptr(palette_[static_cast<size_t>(item.joints)]));
    SetVec3(p.uvTransform, surface.uvTransform);
    SetVec3(p.rimColor, characterRim * surface.rim);
    // With a daylight brightness of 0.1 the fill is 0.8 - 0.1 = 0.7 of its pale blue; from 0.8
    // upwards it is 0. Surfaces without a rim get none.
    SetVec3(p.fill, surface.rim > 0 ? characterFill : glm::vec3(0));
    glUniform4fv(p.baseColor, 1, glm::value_ptr(surface.baseColor));
    SetVec3(p.emission, surface.emission);
    glUniform1f(p.roughness, surface.roughness);
    glUniform1f(p.metallic, surface.metallic);
    glUniform1f(p.alphaCutoff, surface.alphaCutoff);
    // A scale of 0 stands for no normal map. The unit is not rebound in that case and keeps
    // whatever an earlier batch left there.
    glUniform1f(p.normalScale, surface.hasNormalMap ? surface.normalScale : 0.0f);
    glUniform1i(p.hasEmissiveMap, surface.hasEmissiveMap ? 1 : 0);
    BindTexture(kAlbedoUnit, surface.albedo);
    if (surface.hasNormalMap) BindTexture(kNormalUnit, surface.normalMap);
    if (surface.hasEmissiveMap) BindTexture(kEmissiveUnit, surface.emissiveMap);
    int cull = item.closed ? 1 : 0;
    if (cull != culling) {
      if (cull != 0) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      culling = cull;
    }
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(item.firstIndex) * sizeof(std::uint32_t)), batch.count);
    stats_.meshesDrawn += batch.count;
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(item.indexCount / 3) * batch.count;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// Picks the lamps for one item as a bit mask, at most kMaxPointLights of them. A mask has no
// order, so two items lit by the same lamps compare equal even when the strongest differs. The
// array and the mask need lights.local to hold no more than kMaxLocalLights lamps.
unsigned SceneRenderer::LampsReaching(const Item& item, const FrameLights& lights) {
  struct Reach {
    int light;
    float score;
  } reach[FrameLights::kMaxLocalLights];
  int reaching = 0;
  for (size_t i = 0; i < lights.local.size(); ++i) {
    // Measured from the item's sphere, and negative when the lamp is inside it. Example: a lamp of
    // range 10 and colour length 2 with a gap of 4 scores 2 * (1 - 0.4) = 1.2; at a gap of 10 or
    // more it is left out.
    float gap = glm::distance(lights.local[i].position, item.centre) - item.radius;
    if (gap < lights.local[i].range) reach[reaching++] = {static_cast<int>(i), glm::length(lights.local[i].color) * (1 - std::max(gap, 0.0f) / lights.local[i].range)};
  }
  for (int i = 1; i < reaching; ++i)  // a few at most: insertion, strongest first
    for (int j = i; j > 0 && reach[j].score > reach[j - 1].score; --j) std::swap(reach[j], reach[j - 1]);
  unsigned mask = 0;
  for (int i = 0; i < std::min(reaching, shaders::kMaxPointLights); ++i) mask |= 1u << reach[i].light;
  return mask;
}

void SceneRenderer::Batch(const std::vector<int>& items, const FrameLights& lights, bool blend) {
  // Copies of one mesh in one surface, lit by the same lamps, go down in one draw, at the
  // place in the order of the nearest of them. Transparent surfaces keep their order far
  // to near, and skinned ones their own joints: those go one by one.
  surfaceBatches_.clear();
  batchOf_.clear();
  // First pass: each item is given a batch number and its batch counts it. Opaque items come near
  // to far, so the one that opens a batch, its lead, is also the nearest.
  for (int index : items) {
    const Item& item = items_[static_cast<size_t>(index)];
    unsigned lamps = LampsReaching(item, lights);
    int found = -1;
    if (!blend && item.joints < 0) {
      for (size_t b = 0; b < surfaceBatches_.size() && found < 0; ++b) {
        const SurfaceBatch& batch = surfaceBatches_[b];
        const Item& other = items_[static_cast<size_t>(batch.lead)];
        // A full batch is passed over, and a later copy starts another. Surfaces are compared by
        // value because each renderer added its own to surfaces_, even for the same material.
        if (batch.count < shaders::kSurfaceInstances && batch.lamps == lamps && other.joints < 0 && other.mesh->vertexArray == item.mesh->vertexArray &&
            other.firstIndex == item.firstIndex && other.indexCount == item.indexCount && other.closed == item.closed &&
            surfaces_[static_cast<size_t>(other.surface)] == surfaces_[static_cast<size_t>(item.surface)])
          found = static_cast<int>(b);
      }
    }
    if (found < 0) {
      found = static_cast<int>(surfaceBatches_.size());
      surfaceBatches_.push_back({index, 0, 0, lamps});
    }
    ++surfaceBatches_[static_cast<size_t>(found)].count;
    batchOf_.push_back(found);
  }
  // Each batch's members side by side, in the order they came.
  int next = 0;
  // Second pass, a counting sort: each batch gets its starting place, then its count goes back to
  // 0 to serve as the write position below. Example: items A, B, A fall into batches 0, 1, 0 with
  // counts 2 and 1, so the batches start at 0 and 2 and the members become A, A, B.
  for (SurfaceBatch& batch : surfaceBatches_) {
    batch.first = next;
    next += batch.count;
    batch.count = 0;
  }
  batchMembers_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SurfaceBatch& batch = surfaceBatches_[static_cast<size_t>(batchOf_[i])];
    batchMembers_[static_cast<size_t>(batch.first + batch.count++)] = items[i];
  }
}

SceneRenderer::Look SceneRenderer::LookFor(const engine::RenderSettings* settings, const engine::Camera& camera, float farPlane) {
  // Fog thickens towards the far plane: nearly opaque there, so the far clip never shows.
  // A map's own fog may be thicker, never thinner.
  float farFog = 1.98f / farPlane;
  // At a density of 1.98 / far a mesh at the far plane keeps exp(-1.98 * 1.98), about 2 % of its
  // colour. Without settings, a camera with a plain backdrop fogs towards that backdrop, so
  // distant meshes fade into it.
  if (settings == nullptr) {
    using engine::RenderSettings;
    glm::vec3 fog = camera.clearFlags == engine::CameraClearFlags::SolidColor ? Rgb(camera.backgroundColor) : Rgb(RenderSettings::kDayHorizon);
    return {Rgb(RenderSettings::kDaySky), Rgb(RenderSettings::kDayHorizon), Rgb(RenderSettings::kDayGround), fog, farFog, 1, 0};
  }
  Look look{Rgb(settings->skyColor),     Rgb(settings->horizonColor),             Rgb(settings->groundColor),
            Rgb(settings->fogColor),     std::max(settings->fogDensity(), farFog), settings->ambientIntensity(),
            settings->starBrightness()};
  look.clouds = settings->cloudCover();
  look.cloudColor = Rgb(settings->cloudColor);
  look.moon = settings->moon;
  return look;
}

void SceneRenderer::DrawSky(const View& view, const FrameLights& lights) {
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the far plane, where its depth equals the cleared depth of 1; a strict
  // less-than test would reject it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  GlProgram& sky = *skyProgram_;
  sky.Use();
  SetMat4(sky.Uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
  SetVec3(sky.Uniform("uCameraPosition"), view.position);
  const Look& look = view.look;
  SetVec3(sky.Uniform("uZenith"), look.zenith);
  SetVec3(sky.Uniform("uHorizon"), look.horizon);
  SetVec3(sky.Uniform("uGround"), look.ground);
  SetVec3(sky.Uniform("uFogColor"), look.fogColor);
  // As much fog as lies in front of a mesh at the far plane, where the sky is drawn.
  float farFog = view.farPlane * look.fogDensity;
  // With the thinnest fog this is 1 - exp(-1.98 * 1.98), about 0.98, the same share a mesh at the
  // far plane gets.
  glUniform1f(sky.Uniform("uHorizonFog"), 1 - std::exp(-farFog * farFog));
  glUniform1f(sky.Uniform("uStars"), look.stars);
  glUniform1f(sky.Uniform("uClouds"), look.clouds);
  SetVec3(sky.Uniform("uCloudColor"), look.cloudColor);
  glUniform1f(sky.Uniform("uMoon"), look.moon ? 1.0f : 0.0f);
  // The clouds drift with real time, slowly, the same in every frame of a screenshot.
  glUniform2f(sky.Uniform("uCloudOffset"), 0, 0);
  BindTexture(0, noise_);
  glUniform1i(sky.Uniform("uNoise"), 0);
  SetVec3(sky.Uniform("uSunDirection"), lights.sunDirection);
  SetVec3(sky.Uniform("uSunColor"), lights.hasSun ? lights.sunColor : glm::vec3(0));
  glBindVertexArray(emptyVertexArray_);
  // No buffer is read, so the vertex shader has to make the three corners from the vertex number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawDecals(engine::Runtime& runtime, const View& view, const FrameLights& lights) {
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  const auto& decals = registry->decals();
  if (decals.empty()) return;
  const engine::AssetFolder& folder = runtime.GetSystem<engine::SceneLoadSystem>().assetFolder();
  // One draw per texture, in the order the decals came.
  struct Group {
    GLuint texture;
    size_t first;
    size_t count;
  };
  std::vector<Group> groups;
  decalVertices_.clear();
  glm::vec4 soft = ProceduralTextures::AtlasTile(engine::ParticleSprite::Soft);
  for (const engine::Decal* decal : decals) {
    if (!decal->isActiveAndEnabled() || (view.cullingMask & (1 << (decal->gameObject().layer() & 31))) == 0) continue;
    const engine::Transform& transform = decal->transform();
    glm::vec3 centre = transform.position();
    if (glm::distance(centre, view.position) > view.fogHidesBeyond) continue;
    // Half the width as a world vector, so corners at -1 and 1 span it: a size of 2 at a scale of
    // 1.5 gives 1.5 each way.
    glm::vec3 right = transform.right() * (decal->size * 0.5f * transform.lossyScale().x);
    glm::vec3 up = transform.up() * (decal->size * 0.5f * transform.lossyScale().y);
    // The decal looks against its own forward direction, so forward points into the surface it
    // lies on.
    glm::vec3 normal = -transform.forward();
    GLuint texture = particleAtlas_;
    glm::vec4 tile = soft;
    if (!decal->texture.empty() && engine::IsValidAssetName(decal->texture)) {
      texture = textures_.Get(folder, "textures/" + decal->texture + ".png", TextureKind::Color);
      tile = glm::vec4(0, 0, 1, 1);
    }
    // Only the last group is compared, which keeps the order in which decals overlap: textures A,
    // B, A make three groups and not two.
    if (groups.empty() || groups.back().texture != texture) groups.push_back({texture, decalVertices_.size(), 0});
    engine::Color c = decal->color;
    glm::vec4 color(ToLinear(Rgb(c)), c.a);
    // Lifted off the surface a little, towards the camera's side of it.
    glm::vec3 lift = normal * 0.005f;
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (glm::vec2 corner : corners) {
      // Corner (-1, 1), the top left, lands on tile.xy and corner (1, -1) on tile.xy + tile.zw: v
      // runs downwards while the corners count upwards.
      glm::vec2 uv(tile.x + (corner.x * 0.5f + 0.5f) * tile.z, tile.y + (0.5f - corner.y * 0.5f) * tile.w);
      decalVertices_.push_back({centre + lift + right * corner.x + up * corner.y, glm::vec4(corner, uv), color, normal});
    }
    groups.back().count += 6;
    ++stats_.decals;
  }
  if (decalVertices_.empty()) return;
  decalBuffer_.Write(decalVertices_.data(), decalVertices_.size() * sizeof(DecalVertex));
  GlProgram& program = *decalProgram_;
  program.Use();
  SetMat4(program.Uniform("uViewProjection"), view.viewProjection);
  SetVec3(program.Uniform("uSunDirection"), lights.sunDirection);
  SetVec3(program.Uniform("uSunColor"), lights.hasSun ? ToLinear(glm::clamp(lights.sunColor, 0.0f, 1.0f)) : glm::vec3(0));
  SetVec3(program.Uniform("uSkyLight"), ToLinear(glm::mix(view.look.horizon, view.look.zenith, 0.5f)) * view.look.ambient);
  SetVec3(program.Uniform("uGroundLight"), ToLinear(view.look.ground) * view.look.ambient);
  SetVec3(program.Uniform("uCameraPosition"), view.position);
  SetVec3(program.Uniform("uFogColor"), view.look.fogColor);
  glUniform1f(program.Uniform("uFogDensity"), view.look.fogDensity);
  glUniform1i(program.Uniform("uTexture"), 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the depth towards the camera as well: far away, 5 millimetres of lift may be less than
  // the depth buffer can tell apart.
  glPolygonOffset(-1, -4);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(decalVertexArray_);
  for (const Group& group : groups) {
    BindTexture(0, group.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(group.first), static_cast<GLsizei>(group.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::DrawParticles(engine::Runtime& runtime, const engine::AssetFolder& folder, const View& view) {
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  sprites_.clear();
  batches_.clear();
  for (const engine::ParticleSystem* system : registry->particleSystems()) {
    if (!system->isActiveAndEnabled() || (view.cullingMask & (1 << (system->gameObject().layer() & 31))) == 0) continue;
    engine::Color tint = engine::Color::White();
    SpriteBatch batch{particleAtlas_, false, 0.5f};
    glm::vec4 tile = ProceduralTextures::AtlasTile(engine::ParticleSprite::Soft);
    bool stretched = false;
    float lengthScale = 0;
    if (auto* look = system->gameObject().GetComponent<engine::ParticleSystemRenderer>()) {
      // A look that is switched off hides its system; a system that has none is drawn with the
      // values set above.
      if (!look->enabled()) continue;
      tint = look->material.color();
      batch.additive = look->blendMode == engine::ParticleBlend::Additive;
      batch.softness = std::max(look->softness, 0.01f);
      stretched = look->renderMode == engine::ParticleRenderMode::Stretched;
      lengthScale = look->lengthScale;
      // The built-in names come first, so a texture file called Smoke, Spark, Flame or Soft is not
      // reached from here. An invalid name keeps the soft spot.
      if (look->sprite == "Smoke") tile = ProceduralTextures::AtlasTile(engine::ParticleSprite::Smoke);
      else if (look->sprite == "Spark") tile = ProceduralTextures::AtlasTile(engine::ParticleSprite::Spark);
      else if (look->sprite == "Flame") tile = ProceduralTextures::AtlasTile(engine::ParticleSprite::Flame);
      else if (!look->sprite.empty() && look->sprite != "Soft" && engine::IsValidAssetName(look->sprite)) {
        batch.texture = textures_.Get(folder, "textures/" + look->sprite + ".png", TextureKind::Color);
        tile = glm::vec4(0, 0, 1, 1);
      }
    }
    int batchIndex = -1;
    // Systems that agree on texture, blending and softness share a batch, so their sprites can go
    // down in one draw when they are neighbours in depth.
    for (size_t b = 0; b < batches_.size(); ++b)
      if (batches_[b].texture == batch.texture && batches_[b].additive == batch.additive && batches_[b].softness == batch.softness) batchIndex = static_cast<int>(b);
    if (batchIndex < 0) {
      batchIndex = static_cast<int>(batches_.size());
      batches_.push_back(batch);
    }
    for (const engine::Particle& particle : system->particles()) {
      glm::vec4 color{particle.color.r * tint.r, particle.color.g * tint.g, particle.color.b * tint.b, particle.color.a * tint.a};
      // The distance is the depth along the view direction, not the straight line to the eye. Half
      // sizes are stored because the corners run from -1 to 1.
      Sprite sprite{particle.position, glm::vec2(particle.size * 0.5f), glm::vec3(0), particle.rotation, color, tile,
                    glm::dot(particle.position - view.position, view.forward), batchIndex};
      if (stretched) {
        float speed = glm::length(particle.velocity);
        // A particle at rest has no direction to stretch along and stays a plain sprite facing the
        // camera.
        if (speed > 1e-4f) {
          sprite.axis = particle.velocity / speed;
          // Example: a size of 0.1, a speed of 10 and a length scale of 0.05 give (0.1 + 0.5) / 2
          // = 0.3 on either side of the centre.
          sprite.half.y = (particle.size + speed * lengthScale) * 0.5f;
        }
      }
      sprites_.push_back(sprite);
    }
  }
  stats_.particles = static_cast<int>(sprites_.size());
  // Alpha-blended sprites cover what is behind them, far to near; additive ones add light
  // in any order, so sorting them too costs nothing and keeps one order for both.
  std::sort(sprites_.begin(), sprites_.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
  DrawSprites(view, false);
  stats_.glows = static_cast<int>(glows_.size());
  // The halos come from Cull and not from a particle system. They only add light, so they need no
  // sorting.
  DrawSprites(view, true);
}

void SceneRenderer::DrawSprites(const View& view, bool glows) {
  const std::vector<Sprite>& sprites = glows ? glows_ : sprites_;
  if (sprites.empty()) return;
  particleVertices_.clear();
  const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  // Runs of sprites in one batch, each drawn at once.
  struct Run {
    int batch;
    size_t first;
    size_t count;
  };
  std::vector<Run> runs;
  for (const Sprite& sprite : sprites) {
    glm::vec3 right = view.right, up = view.up;
    if (glm::length(sprite.axis) > 0.5f) {
      // Stretched along its flight, turned to face the camera about that line.
      up = sprite.axis;
      // The cross product is at right angles to both the flight and the line of sight, which turns
      // the flat side to the camera. It vanishes when the particle flies straight at the eye; then
      // the camera's right is used, as normalising it would divide by zero.
      glm::vec3 side = glm::cross(sprite.axis, sprite.centre - view.position);
      right = glm::length(side) > 1e-5f ? glm::normalize(side) : view.right;
    } else if (sprite.rotation != 0) {
      // Turns the pair within the plane of the screen, in radians: at a quarter turn right becomes
      // the camera's up, and up becomes its left.
      float c = std::cos(sprite.rotation), s = std::sin(sprite.rotation);
      right = view.right * c + view.up * s;
      up = view.up * c - view.right * s;
    }
    // Halos have no batch. The shared -1 puts them all in one run, and batches_ must not be
    // indexed with it, hence the checks on glows below.
    int batch = glows ? -1 : sprite.batch;
    // Only neighbours are joined, because the order from far to near has to hold: sprites in
    // batches 0, 1, 0 take three draws.
    if (runs.empty() || runs.back().batch != batch) runs.push_back({batch, particleVertices_.size(), 0});
    for (glm::vec2 corner : corners) {
      glm::vec3 position = sprite.centre + right * (corner.x * sprite.half.x) + up * (corner.y * sprite.half.y);
      glm::vec2 uv(sprite.tile.x + (corner.x * 0.5f + 0.5f) * sprite.tile.z, sprite.tile.y + (0.5f - corner.y * 0.5f) * sprite.tile.w);
      particleVertices_.push_back({position, glm::vec4(corner, uv), sprite.color});
    }
    runs.back().count += 6;
  }
  particleBuffer_.Write(particleVertices_.data(), particleVertices_.size() * sizeof(ParticleVertex));
  // Softening needs the depth as a texture, which comes from target_. Halos use the plain program
  // and the depth test.
  bool soft = !glows && softParticleProgram_ && useTarget_;
  GlProgram& program = soft ? *softParticleProgram_ : *particleProgram_;
  program.Use();
  SetMat4(program.Uniform("uViewProjection"), view.viewProjection);
  SetMat4(program.Uniform("uView"), view.view);
  glUniform1i(program.Uniform("uGlow"), glows ? 1 : 0);
  glUniform1i(program.Uniform("uSprite"), 0);
  if (soft) {
    // The depth is read, so it cannot be drawn into: the colour alone is the target, and
    // the sprites are kept behind surfaces by the depth they read.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.colorOnlyFramebuffer());
    BindTexture(1, target_.depthTexture());
    glUniform1i(program.Uniform("uSceneDepth"), 1);
    glUniform4f(program.Uniform("uDepthParams"), 1.0f / static_cast<float>(viewSize_.x), 1.0f / static_cast<float>(viewSize_.y), view.nearPlane,
                view.farPlane);
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVertexArray_);
  for (const Run& run : runs) {
    bool additive = glows || batches_[static_cast<size_t>(run.batch)].additive;
    // Both modes scale the sprite by its alpha; the additive one keeps all of what is behind, the
    // other dims it by that alpha.
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BindTexture(0, glows ? particleAtlas_ : batches_[static_cast<size_t>(run.batch)].texture);
    if (soft) glUniform1f(program.Uniform("uSoftness"), batches_[static_cast<size_t>(run.batch)].softness);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats_.drawCalls;
  }
  if (soft) {
    // The depth texture must be let go before the depth is drawn into again: reading and writing
    // one texture in the same draw gives undefined results in GL.
    glBindFramebuffer(GL_FRAMEBUFFER, SceneFramebuffer());
    BindTexture(1, 0);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// --- Debug drawing ---------------------------------------------------------------------------------

void SceneRenderer::AddColliderOutlines(engine::Runtime& runtime) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // Draws a circle of 24 lines in the object's own space and only then applies its matrix, so an
  // unevenly scaled object shows an ellipse. u and v must be unit vectors at right angles.
  auto circle = [this](const glm::mat4& frame, glm::vec3 centre, glm::vec3 u, glm::vec3 v, float radius, glm::vec4 color) {
    const int segments = 24;
    for (int i = 0; i < segments; ++i) {
      float a0 = 2 * kPi * static_cast<float>(i) / segments, a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
      glm::vec3 p0 = centre + (u * std::cos(a0) + v * std::sin(a0)) * radius;
      glm::vec3 p1 = centre + (u * std::cos(a1) + v * std::sin(a1)) * radius;
      AddLine(glm::vec3(frame * glm::vec4(p0, 1)), glm::vec3(frame * glm::vec4(p1, 1)), color);
    }
  };
  runtime.ForEachObject(
      [&](engine::GameObject& object) {
        glm::mat4 frame = object.transform().localToWorldMatrix();
        for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
          if (!collider->enabled()) continue;
          glm::vec4 color = collider->isTrigger ? glm::vec4(0.2f, 1, 0.3f, 1) : glm::vec4(0.3f, 0.8f, 1, 1);
          if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
            glm::vec3 h = box->size * 0.5f;
            glm::vec3 corners[8];
            for (int i = 0; i < 8; ++i) {
              // Bits 0, 1 and 2 of the corner's number choose the side on x, y and z: corner 5,
              // binary 101, is (1, -1, 1).
              glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
              corners[i] = glm::vec3(frame * glm::vec4(box->center + sign * h, 1));
            }
            // Corners whose numbers differ in one bit share an edge. Drawing only from the one
            // with the bit unset gives each of the 12 edges once.
            for (int i = 0; i < 8; ++i)
              for (int bit : {1, 2, 4})
                if ((i & bit) == 0) AddLine(corners[i], corners[i | bit], color);
          } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
            circle(frame, sphere->center, {1, 0, 0}, {0, 1, 0}, sphere->radius, color);
            circle(frame, sphere->center, {1, 0, 0}, {0, 0, 1}, sphere->radius, color);
            circle(frame, sphere->center, {0, 1, 0}, {0, 0, 1}, sphere->radius, color);
          } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider)) {
            // 0, 1 and 2 mean x, y and z; any other value is taken as y.
            int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
            glm::vec3 along{0}, u{0}, v{0};
            along[axis] = 1;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The height includes the round ends: 2 with a radius of 0.5 leaves 0.5 above and
            // below the centre. A height under twice the radius gives 0, and the two circles fall
            // on each other.
            float half = std::max(capsule->height * 0.5f - capsule->radius, 0.0f);
            for (float end : {-half, half}) circle(frame, capsule->center + along * end, u, v, capsule->radius, color);
            for (glm::vec3 side : {u, -u, v, -v})
              AddLine(glm::vec3(frame * glm::vec4(capsule->center + side * capsule->radius - along * half, 1)),
                      glm::vec3(frame * glm::vec4(capsule->center + side * capsule->radius + along * half, 1)), color);
          }
        }
      },
      false);
}

void SceneRenderer::DrawDebugLines(engine::Runtime& runtime, const View& view) {
  lineVertices_.clear();
  // Without a DebugLines system only the collider outlines are drawn.
  if (auto* debug = runtime.FindSystem<engine::DebugLines>())
    for (const engine::DebugLine& line : debug->lines()) AddLine(line.start, line.end, line.color.vec4());
  AddColliderOutlines(runtime);
  if (lineVertices_.empty()) return;
  lineProgram_->Use();
  SetMat4(lineProgram_->Uniform("uViewProjection"), view.viewProjection);
  lineBuffer_.Write(lineVertices_.data(), lineVertices_.size() * sizeof(LineVertex));
  glBindVertexArray(lineVertexArray_);
  // Lines show through walls: they are there to find things.
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
  glEnable(GL_DEPTH_TEST);
}

}  // namespace render
