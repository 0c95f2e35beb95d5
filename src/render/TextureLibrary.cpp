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
  bool software = RenderQuality::IsSoftware(GlRendererName());
  if (!software && (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")))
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

GLuint TextureLibrary::Upload(const TextureImage& image, TextureKind kind) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, kind == TextureKind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (maxAnisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy_, maxAnisotropy_));
  gpuBytes_ += static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4 * 4 / 3;
  return texture;
}

void TextureLibrary::Preload(const engine::AssetFolder& folder, const std::vector<std::pair<std::string, TextureKind>>& paths) {
  struct Job {
    std::string key;
    std::string path;
    TextureKind kind;
    std::future<std::optional<TextureImage>> image;
    std::string error;
  };
  std::vector<Job> jobs;
  for (const auto& [path, kind] : paths) {
    std::string key = Key(folder, path, kind);
    if (entries_.contains(key) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.key == key; })) continue;
    jobs.push_back({key, path, kind, {}, {}});
  }
  if (jobs.empty()) return;
  // Decoding is most of a texture's load: spread it over the cores, upload here.
#ifdef __EMSCRIPTEN__
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::thread::hardware_concurrency() > 1 ? std::launch::async : std::launch::deferred;
#endif
  for (Job& job : jobs) {
    job.image = std::async(policy, [&folder, &job]() -> std::optional<TextureImage> {
      std::optional<std::string> bytes = folder.Read(job.path, job.error);
      if (!bytes) return std::nullopt;
      return TextureImage::Decode(*bytes, job.error);
    });
  }
  for (Job& job : jobs) {
    std::optional<TextureImage> image = job.image.get();
    Entry entry;
    if (image) {
      entry.texture = Upload(*image, job.kind);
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
