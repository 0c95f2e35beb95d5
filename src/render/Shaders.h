// The GLSL of the scene renderer, in the subset that OpenGL 3.3 core and OpenGL ES 3.0
// (WebGL 2) both accept; GlProgram puts the #version line in front. Variants are chosen
// by #define lines put before a source: SKINNED (vertex), INSTANCES (static surfaces and casters), SHADOWS, CASCADES 2,
// NORMAL_MAPS, PIXEL_LIGHTS (surface), SOFT (particles).
//
// Light is computed in linear light and leaves through one tone curve to the screen's
// sRGB; fog, the sky and every authored colour of a scene are as they look on screen.
#pragma once

namespace render::shaders {

/// A lit surface: built-in shapes and models, static or skinned.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Depth only, from the sun: shadow casters.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky: gradient, sun or moon, clouds by day, stars by night, the fog at the horizon.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing sprites: particles and the glow of bright emission.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Marks laid on surfaces.
extern const char* const kDecalVertex;
extern const char* const kDecalFragment;
/// Debug lines and collider outlines.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

/// The most point lights one surface is lit by.
constexpr int kMaxPointLights = 4;
/// The most joints a skinned mesh draws with.
constexpr int kMaxJoints = 24;
/// The most copies of one static caster a shadow draw puts down at once (its matrices take
/// 128 of the 256 vertex uniform vectors OpenGL ES 3.0 promises).
constexpr int kShadowInstances = 32;
/// The same for a lit surface, whose normal matrices come along.
constexpr int kSurfaceInstances = 16;

}  // namespace render::shaders
