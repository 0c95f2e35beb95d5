#include "render/TextureLibrary.h"

#include <algorithm>
#include <future>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/AssetFolder.h"
#include "render/RenderQuality.h"

// Anisotropic filtering is an extension everywhere; WebGL 2's headers may not name it.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace render {

namespace {
// Through the list OpenGL 3 and OpenGL ES 3 both keep.
bool HasExtension(std::string_view name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension != nullptr && name == extension) return true;
  }
  return false;
}
}  // namespace

TextureLibrary::TextureLibrary() {
  white_ = Solid(255, 255, 255, 255);
  flatNormal_ = Solid(128, 128, 255, 255);
  black_ = Solid(0, 0, 0, 255);
  // Not on a software renderer: Mesa's anisotropic filter there took minutes over single
  // frames of the harbour at 8x (and slowed 4x to a crawl), while plain trilinear is cheap.
  software_ = RenderQuality::IsSoftware(GlRendererName());
  if (!software_ && (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

TextureLibrary::~TextureLibrary() {
  for (auto& [key, entry] : entries_)
    if (!entry.missing) glDeleteTextures(1, &entry.texture);
  for (GLuint texture : {white_, flatNormal_, black_}) glDeleteTextures(1, &texture);
}

GLuint TextureLibrary::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const std::uint8_t pixel[4] = {r, g, b, a};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return texture;
}

std::string TextureLibrary::Key(const engine::AssetFolder& folder, const std::string& path, TextureKind kind) {
  return folder.Describe(path) + (kind == TextureKind::Color ? "" : "#data");
}

GLuint TextureLibrary::Upload(const TextureImage& image, TextureKind kind, const std::vector<TextureImage>& mipmaps) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLenum format = kind == TextureKind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  std::vector<TextureImage> made;
  if (mipmaps.empty() && software_) made = image.Mipmaps(kind == TextureKind::Color);
  const std::vector<TextureImage>& levels = mipmaps.empty() ? made : mipmaps;
  for (size_t level = 0; level < levels.size(); ++level)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), static_cast<GLint>(format), levels[level].width, levels[level].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[level].rgba.data());
  if (levels.empty()) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // A software renderer pays for every texel it reads: one mipmap level a sample instead of
  // two blended (bilinear, not trilinear) costs little to see at the distances where they meet.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (maxAnisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy_, maxAnisotropy_));
  gpuBytes_ += static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4 * 4 / 3;
  return texture;
}

void TextureLibrary::Preload(const engine::AssetFolder& folder, const std::vector<std::pair<std::string, TextureKind>>& paths) {
  struct Decoded {
    TextureImage image;
    std::vector<TextureImage> mipmaps;
  };
  struct Job {
    std::string key;
    std::string path;
    TextureKind kind;
    std::future<std::optional<Decoded>> decoded;
    std::string error;
  };
  std::vector<Job> jobs;
  for (const auto& [path, kind] : paths) {
    std::string key = Key(folder, path, kind);
    if (entries_.contains(key) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.key == key; })) continue;
    jobs.push_back({key, path, kind, {}, {}});
  }
  if (jobs.empty()) return;
  // Decoding is most of a texture's load, and on a software GL the mipmaps too (it makes
  // them on the one thread that draws, through a shader it compiles first): spread them
  // over the cores, upload here. A GPU makes mipmaps for next to nothing.
#ifdef __EMSCRIPTEN__
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::thread::hardware_concurrency() > 1 ? std::launch::async : std::launch::deferred;
#endif
  const bool software = software_;
  for (Job& job : jobs) {
    job.decoded = std::async(policy, [&folder, &job, software]() -> std::optional<Decoded> {
      std::optional<std::string> bytes = folder.Read(job.path, job.error);
      if (!bytes) return std::nullopt;
      std::optional<TextureImage> image = TextureImage::Decode(*bytes, job.error);
      if (!image) return std::nullopt;
      std::vector<TextureImage> mipmaps = software ? image->Mipmaps(job.kind == TextureKind::Color) : std::vector<TextureImage>{};
      return Decoded{std::move(*image), std::move(mipmaps)};
    });
  }
  for (Job& job : jobs) {
    std::optional<Decoded> decoded = job.decoded.get();
    Entry entry;
    if (decoded) {
      entry.texture = Upload(decoded->image, job.kind, decoded->mipmaps);
    } else {
      engine::Log::Error("texture " + folder.Describe(job.path) + ": " + job.error + "; drawing without it");
      entry.missing = true;
      entry.texture = job.kind == TextureKind::Color ? white_ : flatNormal_;
    }
    entries_[job.key] = entry;
  }
}

GLuint TextureLibrary::Get(const engine::AssetFolder& folder, const std::string& path, TextureKind kind) {
  if (path.empty()) return kind == TextureKind::Color ? white_ : flatNormal_;
  std::string key = Key(folder, path, kind);
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    Preload(folder, {{path, kind}});
    found = entries_.find(key);
  }
  return found->second.texture;
}

void TextureLibrary::SetAnisotropy(float anisotropy) {
  anisotropy_ = std::max(anisotropy, 1.0f);
  if (maxAnisotropy_ <= 1) return;
  for (auto& [key, entry] : entries_) {
    if (entry.missing) continue;
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy_, maxAnisotropy_));
  }
}

}  // namespace render
