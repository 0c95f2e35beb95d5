// Material textures on the GPU: PNG files of the asset folder ("textures/crate.png"),
// decoded on first use (a level's all at once, on worker threads), mipmapped, repeating,
// anisotropic as far as the quality allows. Colour textures are sRGB, so the shader
// reads linear light; normal maps are linear data. A texture that cannot be had is
// reported once, naming the file, and a plain stand-in takes its place.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/Gl.h"
#include "render/TextureImage.h"

namespace engine {
class AssetFolder;
}

namespace render {

enum class TextureKind { Color, Data };

class TextureLibrary {
 public:
  TextureLibrary();
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  /// The texture at path in folder, loaded on first use; a stand-in when it cannot be.
  GLuint Get(const engine::AssetFolder& folder, const std::string& path, TextureKind kind);
  /// Loads every path not yet loaded, decoding them side by side.
  void Preload(const engine::AssetFolder& folder, const std::vector<std::pair<std::string, TextureKind>>& paths);

  /// A texture of these pixels owned by the caller (the renderer's own sprites and noise).
  GLuint Create(const TextureImage& image, TextureKind kind) { return Upload(image, kind); }

  GLuint white() const { return white_; }
  /// A flat normal (0, 0, 1) for surfaces without a normal map.
  GLuint flatNormal() const { return flatNormal_; }
  GLuint black() const { return black_; }

  /// Sets the most anisotropic filtering (1: none) for textures from now on and those loaded.
  void SetAnisotropy(float anisotropy);
  /// Bytes the loaded textures take on the GPU, mipmaps included.
  std::size_t gpuBytes() const { return gpuBytes_; }

 private:
  struct Entry {
    GLuint texture = 0;
    bool missing = false;
  };
  /// Uploads an image and its mipmaps: those given, else made here on a software GL (which
  /// would compile and run a shader of its own for them), else by the GPU.
  GLuint Upload(const TextureImage& image, TextureKind kind, const std::vector<TextureImage>& mipmaps = {});
  static GLuint Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  static std::string Key(const engine::AssetFolder& folder, const std::string& path, TextureKind kind);

  std::map<std::string, Entry> entries_;
  GLuint white_ = 0;
  GLuint flatNormal_ = 0;
  GLuint black_ = 0;
  /// Drawn on the processor: mipmaps made here, and cheaper filtering.
  bool software_ = false;
  float anisotropy_ = 1;
  float maxAnisotropy_ = 1;
  std::size_t gpuBytes_ = 0;
};

}  // namespace render
