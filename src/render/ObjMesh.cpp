#include "render/ObjMesh.h"

#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/ParseNumber.h"

namespace render {

namespace {

// Vertices and faces past these are a damaged or hostile file, not a game mesh.
constexpr size_t kMaxVertices = 1 << 20;
constexpr size_t kMaxCorners = 64;

/// A word of the file for a message: quoted, short, and plain ASCII.
std::string Quoted(std::string_view word) {
  constexpr size_t kShown = 40;
  std::string shown = "\"";
  for (char c : word.substr(0, kShown)) shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return shown + (word.size() > kShown ? "...\"" : "\"");
}

class LineReader {
 public:
  LineReader(std::string_view line, const std::string& where) : rest_(line), where_(where) {}

  std::optional<std::string_view> Word() {
    size_t start = rest_.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = rest_.find_first_of(" \t\r", start);
    std::string_view word = rest_.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end);
    return word;
  }

  float Number(const char* what) {
    auto word = Word();
    if (!word) throw MeshError(where_ + ": expected " + what);
    float value = 0;
    if (!engine::ParseNumber(*word, value) || !std::isfinite(value))
      throw MeshError(where_ + ": expected " + what + ", found " + Quoted(*word));
    return value;
  }

 private:
  std::string_view rest_;
  const std::string& where_;
};

// A 1-based (or negative, from the end) OBJ index into a list of count entries.
size_t ResolveIndex(std::string_view text, size_t count, const std::string& where, const char* list) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0)
    throw MeshError(where + ": expected a " + std::string(list) + " index, found " + Quoted(text));
  long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
  if (resolved < 0 || resolved >= static_cast<long long>(count))
    throw MeshError(where + ": " + std::string(list) + " index " + std::to_string(value) + " is outside the " +
                    std::to_string(count) + " given so far");
  return static_cast<size_t>(resolved);
}

}  // namespace

MeshData ObjMesh::Parse(std::string_view text, const std::string& fileName) {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  MeshData mesh;
  // Corners that share a position and a normal share a vertex.
  std::map<std::pair<size_t, long long>, std::uint32_t> shared;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string where = fileName + ":" + std::to_string(lineNumber);
    for (char c : line) {
      // A NUL, an escape or any other control byte: a binary file, never a mesh; refused
      // before a message could quote it.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') throw MeshError(where + ": a byte that is not text");
    }
    LineReader reader(line, where);
    auto keyword = reader.Word();
    if (!keyword) continue;
    if (*keyword == "v" || *keyword == "vn") {
      glm::vec3 value{reader.Number("x"), reader.Number("y"), reader.Number("z")};
      value.z = -value.z;  // right-handed file, left-handed engine
      if (*keyword == "v") {
        if (positions.size() >= kMaxVertices) throw MeshError(where + ": more than " + std::to_string(kMaxVertices) + " vertices");
        positions.push_back(value);
      } else {
        if (normals.size() >= kMaxVertices) throw MeshError(where + ": more than " + std::to_string(kMaxVertices) + " normals");
        float length = glm::length(value);
        normals.push_back(length > 0 ? value / length : glm::vec3(0, 1, 0));
      }
    } else if (*keyword == "f") {
      std::vector<std::pair<size_t, long long>> corners;
      while (auto corner = reader.Word()) {
        if (corners.size() == kMaxCorners) throw MeshError(where + ": a face of more than " + std::to_string(kMaxCorners) + " corners");
        // "p", "p/t", "p//n" or "p/t/n"; texture coordinates are not used.
        size_t slash = corner->find('/');
        size_t position = ResolveIndex(corner->substr(0, slash), positions.size(), where, "vertex");
        long long normal = -1;
        if (slash != std::string_view::npos) {
          size_t second = corner->find('/', slash + 1);
          if (second != std::string_view::npos && second + 1 < corner->size())
            normal = static_cast<long long>(ResolveIndex(corner->substr(second + 1), normals.size(), where, "normal"));
        }
        corners.emplace_back(position, normal);
      }
      if (corners.size() < 3) throw MeshError(where + ": a face needs at least 3 corners, found " + std::to_string(corners.size()));
      glm::vec3 a = positions[corners[0].first], b = positions[corners[1].first], c = positions[corners[2].first];
      glm::vec3 winding = glm::cross(b - a, c - a);
      // Mirrored, the file's front faces wind clockwise: their winding normal points inward.
      glm::vec3 flat = glm::length(winding) > 0 ? -glm::normalize(winding) : glm::vec3(0, 1, 0);
      std::vector<std::uint32_t> ids;
      for (const auto& corner : corners) {
        if (corner.second < 0) {
          // A flat-shaded corner belongs to its face alone.
          ids.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
          mesh.vertices.push_back({positions[corner.first], flat});
          continue;
        }
        auto [found, inserted] = shared.try_emplace(corner, static_cast<std::uint32_t>(mesh.vertices.size()));
        if (inserted) mesh.vertices.push_back({positions[corner.first], normals[static_cast<size_t>(corner.second)]});
        ids.push_back(found->second);
      }
      for (size_t i = 1; i + 1 < ids.size(); ++i) mesh.indices.insert(mesh.indices.end(), {ids[0], ids[i], ids[i + 1]});
      if (mesh.vertices.size() > kMaxVertices) throw MeshError(where + ": more than " + std::to_string(kMaxVertices) + " vertices");
    }
    // Other statements (vt, o, g, s, usemtl, mtllib, l) say nothing the renderer uses.
  }
  if (mesh.indices.empty()) throw MeshError(fileName + ": no faces");
  return mesh;
}

MeshData ObjMesh::Load(const std::string& path) {
  engine::FileRead file = engine::ReadFileAtMost(path, kMaxBytes);
  if (!file.ok()) throw MeshError(path + " " + file.error);
  return Parse(file.text, path);
}

}  // namespace render
