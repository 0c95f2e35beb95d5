#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <numbers>

#include "engine/core/DebugLines.h"
#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MediaRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/ParticleSystemRenderer.h"
#include "engine/media/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace render {

namespace {

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uAmbient;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec4 uPointSpot[8];
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  if (!gl_FrontFacing) n = -n;  // the back of a plane or quad, seen from behind
  // Ambient light from the sky above and the ground below.
  vec3 ambient = mix(uGround, mix(uHorizon, uZenith, 0.5), n.y * 0.5 + 0.5) * 0.55 * uAmbient;
  vec3 light = ambient;
  vec3 specular = vec3(0.0);
  float sun = max(dot(n, -uSunDirection), 0.0);
  light += uSunColor * sun;
  vec3 halfway = normalize(toEye - uSunDirection);
  specular += uSunColor * pow(max(dot(n, halfway), 0.0), 48.0) * 0.15 * step(0.0001, sun);
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 toLight = uPointPositionRange[i].xyz - vWorld;
    float distance = length(toLight);
    if (distance >= uPointPositionRange[i].w) continue;  // out of reach: most lamps, most pixels
    vec3 direction = toLight / max(distance, 0.0001);
    float falloff = clamp(1.0 - distance / uPointPositionRange[i].w, 0.0, 1.0);
    falloff *= falloff;
    float cone = 1.0;
    if (uPointSpot[i].w > -1.5) cone = smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), dot(-direction, uPointSpot[i].xyz));
    light += uPointColor[i] * max(dot(n, direction), 0.0) * falloff * cone;
  }
  vec3 color = uColor.rgb * light + specular + uEmission;
  float fogAmount = 1.0 - exp(-pow(length(vWorld - uCameraPosition) * uFogDensity, 2.0));
  fragColor = vec4(mix(color, uFogColor, fogAmount), uColor.a);
}
)";

constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = corner;
  // On the far plane: drawn after the opaque meshes, it fills only what they leave.
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uHorizonFog;
uniform float uStars;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  float h = direction.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.5)) : mix(uHorizon, uGround, pow(min(-h * 4.0, 1.0), 0.7));
  if (uStars > 0.0 && h > 0.0) {
    // A fixed field of points about three pixels apart at 720 lines, thinning towards
    // the horizon where the haze hides them.
    vec3 cell = floor(direction * 220.0);
    float n = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float star = step(0.996, n) * smoothstep(0.03, 0.3, h) * (0.45 + 0.55 * fract(n * 113.0));
    color += vec3(0.9, 0.93, 1.0) * star * uStars;
  }
  // The fog stands between the camera and the horizon, as it does in front of far meshes.
  color = mix(color, uFogColor, uHorizonFog * (1.0 - smoothstep(0.0, 0.25, abs(h))));
  float sun = max(dot(direction, -uSunDirection), 0.0);
  // The disc keeps the light's hue at full strength, so a dim moon still shows; the halo
  // scales with the light.
  vec3 hue = uSunColor / max(max(uSunColor.r, max(uSunColor.g, uSunColor.b)), 0.0001);
  color += hue * smoothstep(0.99965, 0.9998, sun) * 1.5 + uSunColor * pow(sun, 10.0) * 0.12;
  fragColor = vec4(color, 1.0);
}
)";

constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uGlow;
out vec4 fragColor;
void main() {
  // A soft round spot on each quad; a glow fades from its centre all the way out.
  float edge = max(1.0 - length(vCorner), 0.0);
  float alpha = vColor.a * (uGlow != 0 ? edge * edge : clamp(edge / 0.4, 0.0, 1.0));
  if (alpha <= 0.004) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

glm::vec3 Rgb(const engine::Color& color) { return {color.r, color.g, color.b}; }

// A glow reaches this many times a glowing mesh's radius, this bright at its centre.
constexpr float kGlowSize = 4.0f;
constexpr float kGlowAlpha = 0.75f;

float FarPlane(const engine::Camera& camera) {
  return std::max(camera.farClipPlane, std::max(camera.nearClipPlane, 0.001f) + 0.01f);
}

void SetVec3(GLint location, glm::vec3 value) { glUniform3fv(location, 1, glm::value_ptr(value)); }

}  // namespace

SceneRenderer::SceneRenderer(std::string assetsDir) : meshes_(std::move(assetsDir)) {
  litProgram_ = std::make_unique<GlProgram>("lit mesh", kLitVertex, kLitFragment);

  skyProgram_ = std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment);
  particleProgram_ = std::make_unique<GlProgram>("particle", kParticleVertex, kParticleFragment);
  lineProgram_ = std::make_unique<GlProgram>("debug line", kLineVertex, kLineFragment);
  GlProgram& lit = *litProgram_;
  lit_ = {lit.Uniform("uModel"),          lit.Uniform("uNormalMatrix"),        lit.Uniform("uViewProjection"),
          lit.Uniform("uColor"),          lit.Uniform("uEmission"),            lit.Uniform("uCameraPosition"),
          lit.Uniform("uSunDirection"),   lit.Uniform("uSunColor"),            lit.Uniform("uZenith"),
          lit.Uniform("uHorizon"),        lit.Uniform("uGround"),              lit.Uniform("uAmbient"),
          lit.Uniform("uPointCount"),
          lit.Uniform("uPointPositionRange"), lit.Uniform("uPointColor"),      lit.Uniform("uPointSpot"),
          lit.Uniform("uFogColor"),       lit.Uniform("uFogDensity")};

  glGenVertexArrays(1, &emptyVertexArray_);

  glGenVertexArrays(1, &streamVertexArray_);
  glBindVertexArray(streamVertexArray_);
  glGenBuffers(1, &streamBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));

  glGenVertexArrays(1, &particleVertexArray_);
  glBindVertexArray(particleVertexArray_);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &emptyVertexArray_);
  glDeleteVertexArrays(1, &streamVertexArray_);
  glDeleteBuffers(1, &streamBuffer_);
  glDeleteVertexArrays(1, &particleVertexArray_);
  glDeleteBuffers(1, &particleBuffer_);
}

void SceneRenderer::Draw(engine::Runtime& runtime, glm::ivec2 size, bool debugOverlay) {
  stats_ = {};
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  std::vector<engine::Camera*> cameras;
  if (registry != nullptr)
    for (engine::Camera* camera : registry->cameras())
      if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    // Nothing looks at the scene (a menu of UI only): a dark backdrop for the canvases.
    glClearColor(0.08f, 0.09f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  for (engine::Camera* camera : cameras) DrawCamera(runtime, *camera, size, debugOverlay);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void SceneRenderer::DrawCamera(engine::Runtime& runtime, const engine::Camera& camera, glm::ivec2 size, bool debugOverlay) {
  ++stats_.cameras;
  const engine::Transform& transform = camera.transform();
  View view{};
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  view.view = mirrorZ * camera.worldToCameraMatrix();
  float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
  float nearPlane = std::max(camera.nearClipPlane, 0.001f);
  float farPlane = FarPlane(camera);
  view.farPlane = farPlane;
  view.projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
  view.viewProjection = view.projection * view.view;
  view.position = transform.position();
  view.right = transform.right();
  view.up = transform.up();
  view.forward = transform.forward();
  view.tanHalfFov = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::mat4& m = view.viewProjection;
  for (int i = 0; i < 3; ++i) {
    glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    glm::vec4 rowI{m[0][i], m[1][i], m[2][i], m[3][i]};
    view.frustum[i * 2] = row3 + rowI;
    view.frustum[i * 2 + 1] = row3 - rowI;
  }
  for (glm::vec4& plane : view.frustum) plane /= glm::length(glm::vec3(plane));

  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  view.look = LookFor(registry->activeRenderSettings(), camera);
  // exp(-x²) < 0.4 % of a colour left at x = 2.35.
  view.fogHidesBeyond = 2.35f / view.look.fogDensity;
  FrameLights lights = FrameLights::Choose(registry->lights(), view.position);
  stats_.localLights = static_cast<int>(lights.local.size());

  switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::SolidColor: {
      const engine::Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case engine::CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::Nothing: break;
  }
  DrawMeshes(runtime, view, lights, false);
  // The sky after the opaque meshes, so the depth test spares every pixel they cover.
  if (camera.clearFlags == engine::CameraClearFlags::Skybox) DrawSky(view, lights);
  DrawMeshes(runtime, view, lights, true);
  DrawParticles(runtime, view);
  if (debugOverlay) DrawDebugLines(runtime, view);
}

SceneRenderer::Look SceneRenderer::LookFor(const engine::RenderSettings* settings, const engine::Camera& camera) {
  // Fog thickens towards the far plane: nearly opaque there, so the far clip never shows.
  // A map's own fog may be thicker, never thinner.
  float farFog = 1.98f / FarPlane(camera);
  if (settings == nullptr) {
    using engine::RenderSettings;
    glm::vec3 fog = camera.clearFlags == engine::CameraClearFlags::SolidColor ? Rgb(camera.backgroundColor) : Rgb(RenderSettings::kDayHorizon);
    return {Rgb(RenderSettings::kDaySky), Rgb(RenderSettings::kDayHorizon), Rgb(RenderSettings::kDayGround), fog, farFog, 1, 0};
  }
  return {Rgb(settings->skyColor),     Rgb(settings->horizonColor),         Rgb(settings->groundColor),
          Rgb(settings->fogColor),     std::max(settings->fogDensity(), farFog), settings->ambientIntensity(),
          settings->starBrightness()};
}

void SceneRenderer::DrawSky(const View& view, const FrameLights& lights) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  GlProgram& sky = *skyProgram_;
  sky.Use();
  glm::mat4 inverse = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  SetVec3(sky.Uniform("uCameraPosition"), view.position);
  const Look& look = view.look;
  SetVec3(sky.Uniform("uZenith"), look.zenith);
  SetVec3(sky.Uniform("uHorizon"), look.horizon);
  SetVec3(sky.Uniform("uGround"), look.ground);
  SetVec3(sky.Uniform("uFogColor"), look.fogColor);
  // As much fog as lies in front of a mesh at the far plane, where the sky is drawn.
  float farFog = view.farPlane * look.fogDensity;
  glUniform1f(sky.Uniform("uHorizonFog"), 1 - std::exp(-farFog * farFog));
  glUniform1f(sky.Uniform("uStars"), look.stars);
  SetVec3(sky.Uniform("uSunDirection"), lights.sunDirection);
  SetVec3(sky.Uniform("uSunColor"), lights.hasSun ? lights.sunColor : glm::vec3(0));
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawMeshes(engine::Runtime& runtime, const View& view, const FrameLights& lights, bool transparentPass) {
  if (transparentPass) {
    if (!transparent_.empty()) DrawItems(transparent_, view, lights, true);
    return;
  }
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  std::vector<Item>& opaque = opaque_;
  std::vector<Item>& transparent = transparent_;
  opaque.clear();
  transparent.clear();
  glows_.clear();
  for (const engine::MeshRenderer* renderer : registry->renderers()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const GpuMesh* mesh = &meshes_.Get(renderer->mesh, renderer->meshName);
    glm::mat4 model = renderer->transform().localToWorldMatrix();
    glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->boundsCenter, 1));
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    float radius = mesh->boundsRadius * scale;
    bool outside = false;
    for (const glm::vec4& plane : view.frustum)
      if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) outside = true;
    if (outside) {
      ++stats_.meshesCulled;
      continue;
    }
    float distance = glm::distance(centre, view.position);
    // Past where the fog hides everything, a mesh would only paint the fog's colour.
    if (distance - radius > view.fogHidesBeyond) {
      ++stats_.meshesCulled;
      continue;
    }
    // Small on screen, round shapes need fewer triangles: the software renderer shades
    // vertices on one thread, so they are most of its frame. The share of the view's
    // half-height the mesh covers picks the level.
    float covers = radius / std::max(distance * view.tanHalfFov, 1e-4f);
    int level = covers > 0.08f ? 0 : covers > 0.025f ? 1 : 2;
    if (level > 0) mesh = &meshes_.Get(renderer->mesh, renderer->meshName, level);
    Item item{renderer, mesh, model, distance, centre, radius};
    // Emission brighter than white glows past the mesh's edge, as a lamp's bulb does.
    engine::Color emission = renderer->material.emissionColor();
    float peak = std::max({emission.r, emission.g, emission.b});
    if (peak > 1 && distance > radius) {
      glm::vec3 toCamera = (view.position - centre) / distance;
      float seen = distance * view.look.fogDensity;  // the fog veils a glow as it does the mesh
      glows_.push_back({centre + toCamera * radius, radius * kGlowSize,
                        glm::vec4(glm::vec3(emission.r, emission.g, emission.b) / peak, kGlowAlpha * std::exp(-seen * seen)), distance});
    }
    if (renderer->material.color().a < 0.999f) transparent.push_back(item);
    else opaque.push_back(item);
  }
  // Near to far for opaque meshes (the depth test rejects hidden pixels early), far to
  // near for transparent ones (they blend over what is behind).
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  DrawItems(opaque, view, lights, false);
}

void SceneRenderer::DrawItems(const std::vector<Item>& items, const View& view, const FrameLights& lights, bool blend) {
  GlProgram& lit = *litProgram_;
  lit.Use();
  glUniformMatrix4fv(lit_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  SetVec3(lit_.cameraPosition, view.position);
  SetVec3(lit_.sunDirection, lights.sunDirection);
  SetVec3(lit_.sunColor, lights.hasSun ? lights.sunColor : glm::vec3(0));
  SetVec3(lit_.zenith, view.look.zenith);
  SetVec3(lit_.horizon, view.look.horizon);
  SetVec3(lit_.ground, view.look.ground);
  glUniform1f(lit_.ambient, view.look.ambient);
  SetVec3(lit_.fogColor, view.look.fogColor);
  glUniform1f(lit_.fogDensity, view.look.fogDensity);
  // Each mesh is lit by the lamps that reach it; the uniforms change only when that set does.
  unsigned uploaded = ~0u;
  auto useLights = [&](unsigned mask) {
    if (mask == uploaded) return;
    uploaded = mask;
    glm::vec4 positionRange[FrameLights::kMaxLocalLights];
    glm::vec3 colors[FrameLights::kMaxLocalLights];
    glm::vec4 spots[FrameLights::kMaxLocalLights];
    GLsizei count = 0;
    for (size_t i = 0; i < lights.local.size(); ++i) {
      if ((mask & (1u << i)) == 0) continue;
      const LocalLight& light = lights.local[i];
      positionRange[count] = glm::vec4(light.position, light.range);
      colors[count] = light.color;
      spots[count] = glm::vec4(light.direction, light.cosHalfAngle);
      ++count;
    }
    glUniform1i(lit_.pointCount, count);
    if (count > 0) {
      glUniform4fv(lit_.pointPositionRange, count, glm::value_ptr(positionRange[0]));
      glUniform3fv(lit_.pointColor, count, glm::value_ptr(colors[0]));
      glUniform4fv(lit_.pointSpot, count, glm::value_ptr(spots[0]));
    }
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  auto drawItem = [&](const Item& item) {
    unsigned mask = 0;
    for (size_t i = 0; i < lights.local.size(); ++i)
      if (glm::distance(lights.local[i].position, item.centre) < lights.local[i].range + item.radius) mask |= 1u << i;
    useLights(mask);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(lit_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(lit_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    engine::Color color = item.renderer->material.color();
    engine::Color emission = item.renderer->material.emissionColor();
    glUniform4f(lit_.color, color.r, color.g, color.b, color.a);
    glUniform3f(lit_.emission, emission.r, emission.g, emission.b);
    // Planes and quads are single-sided in the engine's convention; the rest are closed.
    bool closed = item.renderer->mesh != engine::MeshShape::Plane && item.renderer->mesh != engine::MeshShape::Quad;
    if (closed) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshesDrawn;
  };
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  for (const Item& item : items) drawItem(item);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(engine::Runtime& runtime, const View& view) {
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  billboards_.clear();
  for (const engine::ParticleSystem* system : registry->particleSystems()) {
    if (!system->isActiveAndEnabled()) continue;
    engine::Color tint = engine::Color::White();
    if (auto* look = system->gameObject().GetComponent<engine::ParticleSystemRenderer>()) {
      if (!look->enabled()) continue;
      tint = look->material.color();
    }
    for (const engine::Particle& particle : system->particles()) {
      glm::vec4 color{particle.color.r * tint.r, particle.color.g * tint.g, particle.color.b * tint.b, particle.color.a * tint.a};
      billboards_.push_back({particle.position, particle.size * 0.5f, color, glm::dot(particle.position - view.position, view.forward)});
    }
  }
  stats_.particles = static_cast<int>(billboards_.size());
  std::sort(billboards_.begin(), billboards_.end(), [](const Billboard& a, const Billboard& b) { return a.distance > b.distance; });
  DrawBillboards(billboards_, view, false);
  stats_.glows = static_cast<int>(glows_.size());
  DrawBillboards(glows_, view, true);
}

void SceneRenderer::DrawBillboards(const std::vector<Billboard>& billboards, const View& view, bool glow) {
  if (billboards.empty()) return;
  particleVertices_.clear();
  const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const Billboard& billboard : billboards) {
    for (glm::vec2 corner : corners) {
      glm::vec3 position = billboard.centre + (view.right * corner.x + view.up * corner.y) * billboard.halfSize;
      particleVertices_.push_back({position, corner, billboard.color});
    }
  }
  particleProgram_->Use();
  glUniformMatrix4fv(particleProgram_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1i(particleProgram_->Uniform("uGlow"), glow ? 1 : 0);
  glBindVertexArray(particleVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)), particleVertices_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Glows add light, in any order; particles cover what is behind them, far to near.
  if (glow) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::AddColliderOutlines(engine::Runtime& runtime) {
  constexpr float kPi = std::numbers::pi_v<float>;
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
              glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
              corners[i] = glm::vec3(frame * glm::vec4(box->center + sign * h, 1));
            }
            for (int i = 0; i < 8; ++i)
              for (int bit : {1, 2, 4})
                if ((i & bit) == 0) AddLine(corners[i], corners[i | bit], color);
          } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
            circle(frame, sphere->center, {1, 0, 0}, {0, 1, 0}, sphere->radius, color);
            circle(frame, sphere->center, {1, 0, 0}, {0, 0, 1}, sphere->radius, color);
            circle(frame, sphere->center, {0, 1, 0}, {0, 0, 1}, sphere->radius, color);
          } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider)) {
            int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
            glm::vec3 along{0}, u{0}, v{0};
            along[axis] = 1;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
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
  if (auto* debug = runtime.FindSystem<engine::DebugLines>())
    for (const engine::DebugLine& line : debug->lines()) AddLine(line.start, line.end, line.color.vec4());
  AddColliderOutlines(runtime);
  if (lineVertices_.empty()) return;
  lineProgram_->Use();
  glUniformMatrix4fv(lineProgram_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glBindVertexArray(streamVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)), lineVertices_.data(), GL_STREAM_DRAW);
  // Lines show through walls: they are there to find things.
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
}

}  // namespace render
