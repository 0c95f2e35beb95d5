// The enabled cameras, lights, mesh and model renderers, particle systems, decals, audio
// sources, audio listeners and render settings of a runtime, in the order they were
// enabled: what the renderer and the audio output walk each frame, and where Camera::main
// looks.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class AudioListener;
class AudioSource;
class Camera;
class Decal;
class Light;
class MeshRenderer;
class ModelRenderer;
class ParticleSystem;
class RenderSettings;
class Runtime;

class MediaRegistry final : public System {
 public:
  explicit MediaRegistry(Runtime&) {}

  /// The current runtime's registry.
  static MediaRegistry& Current();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ModelRenderer*>& modelRenderers() const { return modelRenderers_; }
  const std::vector<Decal*>& decals() const { return decals_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<AudioSource*>& audioSources() const { return audioSources_; }
  /// The first enabled listener, or null.
  const AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
  /// The first enabled render settings, or null.
  const RenderSettings* activeRenderSettings() const { return renderSettings_.empty() ? nullptr : renderSettings_.front(); }

  // Components add themselves when enabled and leave when disabled.
  void Add(Camera& camera) { Join(cameras_, camera); }
  void Remove(Camera& camera) { std::erase(cameras_, &camera); }
  void Add(Light& light) { Join(lights_, light); }
  void Remove(Light& light) { std::erase(lights_, &light); }
  void Add(MeshRenderer& renderer) { Join(renderers_, renderer); }
  void Remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }
  void Add(ModelRenderer& renderer) { Join(modelRenderers_, renderer); }
  void Remove(ModelRenderer& renderer) { std::erase(modelRenderers_, &renderer); }
  void Add(Decal& decal) { Join(decals_, decal); }
  void Remove(Decal& decal) { std::erase(decals_, &decal); }
  void Add(ParticleSystem& system) { Join(particleSystems_, system); }
  void Remove(ParticleSystem& system) { std::erase(particleSystems_, &system); }
  void Add(AudioSource& source) { Join(audioSources_, source); }
  void Remove(AudioSource& source) { std::erase(audioSources_, &source); }
  void Add(AudioListener& listener) { Join(listeners_, listener); }
  void Remove(AudioListener& listener) { std::erase(listeners_, &listener); }
  void Add(RenderSettings& settings) { Join(renderSettings_, settings); }
  void Remove(RenderSettings& settings) { std::erase(renderSettings_, &settings); }

 private:
  template <class T>
  static void Join(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
  }

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ModelRenderer*> modelRenderers_;
  std::vector<Decal*> decals_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<AudioSource*> audioSources_;
  std::vector<AudioListener*> listeners_;
  std::vector<RenderSettings*> renderSettings_;
};

}  // namespace engine
