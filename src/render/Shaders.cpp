/*
 * Holds the GLSL text for each kind of draw as a vertex and fragment pair, with the shared
 * functions spliced in between the raw strings by macro. A pair is joined by its varyings, whose
 * names and types must match, and SHADOWS, CASCADES and PIXEL_LIGHTS switch surface varyings on or
 * off, so both halves need the same defines. INSTANCES must be defined whenever SKINNED is not.
 * Surfaces and decals are lit in linear light, pass through Display and only then mix with the
 * fog; sky, particles and lines write their colours without the tone curve. The literal sizes 24
 * and 4 must change together with kMaxJoints and kMaxPointLights.
 */
#include "render/Shaders.h"

namespace render::shaders {

// The tone curve: exact up to 0.75, then a smooth shoulder towards 1, so a lit colour keeps
// its authored hue and sunlit highlights and bright emission roll off instead of clipping.
// Then the screen's gamma. Shared by every shader that lights.
#define SP_DISPLAY                                                     \
  "vec3 Display(vec3 c) {\n"                                           \
  "  const float k = 0.75;\n"                                          \
  "  vec3 over = max(c - k, 0.0);\n"                                   \
  "  vec3 curve = min(c, vec3(k)) + (1.0 - k) * over / (over + (1.0 - k));\n" \
  "  return pow(curve, vec3(1.0 / 2.2));\n"                            \
  "}\n"

// Half a level of noise per channel, different at every pixel: gradients of the sky and the
// fog come out smooth instead of in bands of one colour.
#define SP_DITHER \
  "vec3 Dither(vec3 c) { float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))); return c + (n - 0.5) / 255.0; }\n"

// Exponential-squared fog, as a share of the colour the fog takes.
#define SP_FOG "float FogAmount(float distance, float density) { float d = distance * density; return 1.0 - exp(-d * d); }\n"

// Point and spot lights, up to four: position and reach, colour, and the spot's axis and
// the cosine of half its cone (below -1.5 for a point light).
#define SP_POINT_LIGHTS                                                                       \
  "uniform int uPointCount;\n"                                                               \
  "uniform vec4 uPointPositionRange[4];\n"                                                   \
  "uniform vec3 uPointColor[4];\n"                                                           \
  "uniform vec4 uPointSpot[4];\n"                                                            \
  "vec3 PointLight(vec3 world, vec3 n) {\n"                                                  \
  "  vec3 sum = vec3(0.0);\n"                                                                \
  "  for (int i = 0; i < 4; ++i) {\n"                                                        \
  "    if (i >= uPointCount) break;\n"                                                       \
  "    vec3 toLight = uPointPositionRange[i].xyz - world;\n"                                 \
  "    float distance = length(toLight);\n"                                                  \
  "    vec3 direction = toLight / max(distance, 0.0001);\n"                                  \
  "    float falloff = clamp(1.0 - distance / uPointPositionRange[i].w, 0.0, 1.0);\n"       \
  "    falloff *= falloff;\n"                                                                \
  "    float cone = 1.0;\n"                                                                  \
  "    if (uPointSpot[i].w > -1.5) cone = smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), dot(-direction, uPointSpot[i].xyz));\n" \
  "    sum += uPointColor[i] * (max(dot(n, direction), 0.0) * falloff * cone);\n"            \
  "  }\n"                                                                                    \
  "  return sum;\n"                                                                          \
  "}\n"

// Skinning blends joint matrices by weight and nothing renormalises, so the weights must sum to 1.
// Metre uvs are multiplied by the model's stretch along the tangent and bitangent, which is right
// only for unit tangents and normals: a box stretched 4 along its tangent turns u = 1 into 4, and
// a uUvTransform.x of 0.5 makes that 2 repeats. The piece's origin is already in metres, so it is
// added after the stretch and before that scale. Tangents go through the model matrix because they
// lie in the surface, while normals need their own matrix. Without PIXEL_LIGHTS the lamps are
// summed per vertex and interpolated.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
#ifdef SKINNED
layout(location = 5) in vec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform mat4 uJoints[24];
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#else
// Static surfaces come as instances of one mesh, each with its own matrices.
uniform mat4 uModels[INSTANCES];
uniform mat3 uNormalMatrices[INSTANCES];
// For a piece of a larger box: the piece's centre in that box, in metres along the mesh's
// own axes, so the texture runs on across the pieces as it would across the whole.
uniform vec3 uUvOrigins[INSTANCES];
#endif
uniform mat4 uViewProjection;
// xy: the uvs' scale; z: 1 when the uvs are the shape's own metres, to be scaled by the
// object's size so a texture tiles by the metre whatever the box's proportions.
uniform vec3 uUvTransform;
#ifdef SHADOWS
uniform mat4 uShadowMatrix0;
out vec3 vShadow0;
#if CASCADES > 1
uniform mat4 uShadowMatrix1;
out vec3 vShadow1;
#endif
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec4 vColor;
#ifndef PIXEL_LIGHTS
)" SP_POINT_LIGHTS R"(
out vec3 vPointLight;
#endif
void main() {
  vec4 local = vec4(aPosition, 1.0);
  vec3 normal = aNormal;
  vec3 tangent = aTangent.xyz;
#ifdef SKINNED
  mat4 skin = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
              uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
  local = skin * local;
  normal = mat3(skin) * normal;
  tangent = mat3(skin) * tangent;
  mat4 model = uModel;
  mat3 normalMatrix = uNormalMatrix;
#else
  mat4 model = uModels[gl_InstanceID];
  mat3 normalMatrix = uNormalMatrices[gl_InstanceID];
#endif
  vec4 world = model * local;
  vWorld = world.xyz;
  vNormal = normalMatrix * normal;
  vTangent = vec4(mat3(model) * tangent, aTangent.w);
  vec2 uv = aUv;
  if (uUvTransform.z > 0.5) {
    vec3 bitangent = cross(aNormal, aTangent.xyz);
    uv *= vec2(length(mat3(model) * aTangent.xyz), length(mat3(model) * bitangent));
#ifndef SKINNED
    // v counts down the image, against the bitangent's way up it.
    vec3 origin = uUvOrigins[gl_InstanceID];
    uv += vec2(dot(origin, aTangent.xyz), -dot(origin, bitangent) * aTangent.w);
#endif
  }
  vUv = uv * uUvTransform.xy;
  vColor = aColor;
#ifdef SHADOWS
  vShadow0 = (uShadowMatrix0 * world).xyz;
#if CASCADES > 1
  vShadow1 = (uShadowMatrix1 * world).xyz;
#endif
#endif
#ifndef PIXEL_LIGHTS
  vPointLight = PointLight(vWorld, normalize(vNormal));
#endif
  gl_Position = uViewProjection * world;
}
)";

// The alpha test comes first, so dropped pixels skip the lighting. The normal is flipped for back
// faces before the normal map builds its axes on it, and the tangent is squared up against it
// because interpolation skews it. uSunDirection points away from the sun, hence the minus signs.
// Roughness 0 gives a shininess of 2048 and roughness 1 gives 2, with peak factors of about 82 and
// 0.4. A full metal loses its diffuse part and reflects in its own colour. The fog colour is a
// screen colour, so it is mixed in after Display; at zero fog the dither vanishes too.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAlbedo;
uniform sampler2D uEmissive;
uniform bool uHasEmissiveMap;
#ifdef NORMAL_MAPS
uniform sampler2D uNormalMap;
// 0 for a surface without a normal map.
uniform float uNormalScale;
#endif
// Linear light: the base colour times the renderer's tint, its alpha, and the emission.
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform float uRoughness;
uniform float uMetallic;
// Below this alpha the pixel is not drawn (-1: never).
uniform float uAlphaCutoff;
// Characters read against the dark: a rim of light round their silhouette, and a soft
// light from the camera's side that tops up a dim scene (zero by day).
uniform vec3 uRimColor;
uniform vec3 uFill;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform float uFogDensity;
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
// x: a texel of the shadow map in its uvs; y: metres from the camera where the near
// cascade gives way to the far one.
uniform vec2 uShadowParams;
in vec3 vShadow0;
#if CASCADES > 1
in vec3 vShadow1;
#endif
#endif
#ifdef PIXEL_LIGHTS
)" SP_POINT_LIGHTS R"(
#else
in vec3 vPointLight;
#endif
out vec4 fragColor;
)" SP_DISPLAY SP_FOG SP_DITHER R"(
#ifdef SHADOWS
float Sun(float distance) {
  vec3 p = vShadow0;
#if CASCADES > 1
  if (distance > uShadowParams.y) p = vShadow1;
#endif
  // Outside the map's reach the sun is unshadowed.
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if CASCADES > 1
  // Four filtered taps half a texel apart: a soft edge from sixteen texels.
  float t = uShadowParams.x * 0.5;
  return 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                 texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
#else
  return texture(uShadowMap, p);
#endif
}
#endif
void main() {
  vec4 albedo = texture(uAlbedo, vUv) * uBaseColor * vColor;
  if (albedo.a < uAlphaCutoff) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;  // the back of a plane or a two-sided leaf
#ifdef NORMAL_MAPS
  if (uNormalScale > 0.0) {
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    n = normalize(t * (m.x * uNormalScale) + b * (m.y * uNormalScale) + n * m.z);
  }
#endif
  vec3 toEye = uCameraPosition - vWorld;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 0.0001);
  float sunFacing = max(dot(n, -uSunDirection), 0.0);
  vec3 sun = uSunColor * sunFacing;
#ifdef SHADOWS
  if (sunFacing > 0.0) sun *= Sun(distance);
#endif
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
#ifdef PIXEL_LIGHTS
  vec3 lamps = PointLight(vWorld, n);
#else
  vec3 lamps = vPointLight;
#endif
  // Blinn-Phong, its sharpness from the roughness, normalised so rough and polished
  // surfaces reflect the same light in all.
  float shininess = exp2(11.0 - 10.0 * uRoughness);
  vec3 halfway = normalize(v - uSunDirection);
  float highlight = pow(max(dot(n, halfway), 0.0), shininess) * (shininess + 8.0) * 0.04;
  vec3 f0 = mix(vec3(0.04), albedo.rgb, uMetallic);
  vec3 reflected = mix(uGroundLight, uSkyLight, reflect(-v, n).y * 0.5 + 0.5) * (1.0 - 0.75 * uRoughness);
  float facing = max(dot(n, v), 0.0);
  vec3 color = albedo.rgb * (1.0 - uMetallic) * (ambient + sun + lamps + uFill * facing) + f0 * (sun * highlight + reflected);
  float rim = 1.0 - facing;
  color += uRimColor * (rim * rim * rim);
  vec3 emission = uEmission;
  if (uHasEmissiveMap) emission *= texture(uEmissive, vUv).rgb;
  color += emission;
  // The fog's gradient is dithered as the sky's is; a surface's own colour is left as it is.
  float fog = FogAmount(distance, uFogDensity);
  vec3 shown = mix(Display(color), uFogColor, fog);
  fragColor = vec4(mix(shown, Dither(shown), fog), albedo.a);
}
)";

// Skins and places vertices with the same sums as kSurfaceVertex; a change to one must be made in
// the other, or shadows part from the bodies that cast them. The pull along the normal is done in
// world space on a normalised vector, so an offset of 0.02 moves a vertex 2 cm whatever the
// model's scale. Normals must not be zero, as normalize has no defined result for them.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#ifdef SKINNED
layout(location = 5) in vec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform mat4 uJoints[24];
uniform mat4 uModel;
#else
// Static casters come as instances of one mesh, each with its own matrix.
uniform mat4 uModels[INSTANCES];
#endif
uniform mat4 uLightViewProjection;
// Metres each caster is pulled in along its normal, against acne on lit faces.
uniform float uNormalOffset;
void main() {
  vec4 local = vec4(aPosition, 1.0);
  vec3 normal = aNormal;
#ifdef SKINNED
  mat4 skin = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
              uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
  local = skin * local;
  normal = mat3(skin) * normal;
  mat4 model = uModel;
#else
  mat4 model = uModels[gl_InstanceID];
#endif
  vec4 world = model * local;
  world.xyz -= normalize(mat3(model) * normal) * uNormalOffset;
  gl_Position = uLightViewProjection * world;
}
)";

// Empty because depth is written from the rasterised position without any help, and the shadow
// framebuffer has no colour buffer to fill. No texture is read here, so a caster shadows with its
// whole triangles, whatever its alpha.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer: three vertices are made from gl_VertexID. Ids 0, 1 and 2 give the
// corners (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole screen without a
// diagonal seam. With z equal to w the depth comes out as exactly 1, the usual cleared value, so
// the depth test must let equal values pass or no sky would show.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = corner;
  // On the far plane: drawn after the opaque meshes, it fills only what they leave.
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Each pixel is carried back to the far plane and the camera subtracted to get its view direction;
// h is the sine of its height. The layers go back to front: gradient, stars, disc and halo,
// clouds, fog, so clouds hide the sun and fog veils everything near the horizon. The square root
// lifts the zenith colour early: at h = 0.25 it is already half. About 4 star cells in 1000 pass
// the 0.996 step. With uClouds at 0.6, cloud starts at a density of 0.4 and is full at 0.75.
// Adding 0.08 to h keeps the cloud plane finite at the horizon.
const char* const kSkyFragment = R"(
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
// Clouds: how much of the sky they cover (0: none), their colour, and the drift.
uniform float uClouds;
uniform vec3 uCloudColor;
uniform vec2 uCloudOffset;
uniform sampler2D uNoise;
// 1 for a moon (a pale, cratered disc), 0 for the sun.
uniform float uMoon;
out vec4 fragColor;
)" SP_DITHER R"(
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
  float sun = max(dot(direction, -uSunDirection), 0.0);
  // The disc keeps the light's hue at full strength, so a dim moon still shows; the halo
  // scales with the light.
  vec3 hue = uSunColor / max(max(uSunColor.r, max(uSunColor.g, uSunColor.b)), 0.0001);
  float disc = smoothstep(mix(0.99965, 0.99985, uMoon), mix(0.9998, 0.99992, uMoon), sun);
  if (uMoon > 0.5 && disc > 0.0) {
    // Maria on the moon: darker patches of the noise across the disc.
    vec2 across = (direction.xz + uSunDirection.xz) * 180.0;
    disc *= 0.75 + 0.25 * texture(uNoise, across * 0.5 + 0.3).r;
  }
  color += hue * disc * mix(1.5, 1.1, uMoon) + uSunColor * pow(sun, mix(10.0, 60.0, uMoon)) * mix(0.12, 0.5, uMoon);
  if (uClouds > 0.0 && h > 0.0) {
    // A layer of cloud overhead: two octaves of noise on a plane, thinning to the horizon.
    vec2 plane = direction.xz / (h + 0.08) * 0.35 + uCloudOffset;
    float density = texture(uNoise, plane).r * 0.65 + texture(uNoise, plane * 2.7 + 0.37).g * 0.35;
    float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.35, density) * smoothstep(0.0, 0.18, h);
    // Lit from the sun's side, shaded beneath.
    vec3 cloud = uCloudColor * (0.8 + 0.35 * sun) * mix(1.0, 0.78, smoothstep(0.4, 1.0, density));
    color = mix(color, cloud, cover * 0.9);
  }
  // The fog stands between the camera and the horizon, as it does in front of far meshes.
  color = mix(color, uFogColor, uHorizonFog * (1.0 - smoothstep(0.0, 0.25, abs(h))));
  fragColor = vec4(Dither(color), 1.0);
}
)";

// Corners arrive already placed in world space, so no model matrix is applied. aCornerUv packs two
// things: xy is the corner's offset from the centre, which shapes the glow, and zw is the sprite's
// uv. The view looks down its negative z, so the sign is turned to make vDepth a positive distance
// along the view axis, the same measure that the soft fade works out from the depth buffer.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aCornerUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec4 vCornerUv;
out vec4 vColor;
out float vDepth;
void main() {
  vCornerUv = aCornerUv;
  vColor = aColor;
  vDepth = -(uView * vec4(aPosition, 1.0)).z;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The glow falls off with the square of the distance left to the rim: halfway out a quarter of the
// alpha remains, and beyond the unit circle nothing does. The soft fade turns the stored depth
// back into metres along the view axis; a depth of 0 gives the near plane and 1 the far plane.
// With uSoftness at 0.5, a pixel 0.25 m in front of the scene keeps half its alpha, and one behind
// it drops to zero. uSoftness must be above zero because it divides. The final discard drops alpha
// of about one level in 255 or less.
const char* const kParticleFragment = R"(
in vec4 vCornerUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uSprite;
// 1: a glow that fades from its centre all the way out, drawn without a sprite.
uniform int uGlow;
#ifdef SOFT
uniform highp sampler2D uSceneDepth;
// xy: 1 over the view's size in pixels; z, w: the near and far planes.
uniform vec4 uDepthParams;
uniform float uSoftness;
#endif
out vec4 fragColor;
void main() {
  float alpha;
  vec3 color = vColor.rgb;
  if (uGlow != 0) {
    float edge = max(1.0 - length(vCornerUv.xy), 0.0);
    alpha = vColor.a * edge * edge;
  } else {
    vec4 sprite = texture(uSprite, vCornerUv.zw);
    alpha = vColor.a * sprite.a;
    color *= sprite.rgb;
  }
#ifdef SOFT
  // Fades where the sprite nears the surface behind it, instead of cutting into it.
  float sceneDepth = texture(uSceneDepth, gl_FragCoord.xy * uDepthParams.xy).r * 2.0 - 1.0;
  float near = uDepthParams.z, far = uDepthParams.w;
  float sceneDistance = 2.0 * near * far / (far + near - sceneDepth * (far - near));
  alpha *= clamp((sceneDistance - vDepth) / uSoftness, 0.0, 1.0);
#endif
  if (alpha <= 0.004) discard;
  fragColor = vec4(color, alpha);
}
)";

// Uses the same sky, ground and sun terms as kSurfaceFragment, but worked out per vertex, so a
// mark darkens and brightens with what it lies on; lamps, fill and rim are not counted. Positions
// and normals must already be in world space, and the normals of unit length, since nothing here
// transforms or normalises them. The light may exceed 1; the tone curve in the fragment half rolls
// it off.
const char* const kDecalVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aCornerUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aCornerUv.zw;
  // Lit as the surface beneath it is by the sky and the sun (the shadows aside).
  vec3 light = mix(uGroundLight, uSkyLight, aNormal.y * 0.5 + 0.5) + uSunColor * max(dot(aNormal, -uSunDirection), 0.0);
  vColor = vec4(aColor.rgb * light, aColor.a);
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Tone curve first and fog second, in the same order as the surface, so a mark fades into the
// distance at the same rate as the wall under it. Only the colour takes fog, not the alpha: at a
// density of 0.01 and 100 m, 63% of the mark's colour is fog. Nearly clear texels are dropped
// before that work is done.
const char* const kDecalFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
)" SP_DISPLAY SP_FOG R"(
void main() {
  vec4 texel = texture(uTexture, vUv);
  float alpha = texel.a * vColor.a;
  if (alpha <= 0.004) discard;
  vec3 color = Display(texel.rgb * vColor.rgb);
  fragColor = vec4(mix(color, uFogColor, FogAmount(length(vWorld - uCameraPosition), uFogDensity)), alpha);
}
)";

// Takes world positions and a colour for each end, which blends along the line when the two
// differ. The colour sits at location 1, not 2 as for particles and decals, so lines need a vertex
// layout of their own.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes the colour untouched by light, fog or tone curve, so a debug line looks the same at any
// distance and hour; its alpha counts only when blending is on.
const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace render::shaders
