#include "render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <numbers>

namespace render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A flat quad; u and v are the directions of increasing texture u and upwards on it.
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // Image rows run top down: v grows downwards.
  for (glm::vec3 p : {a, b, c, d}) mesh.vertices.push_back({.position = p, .normal = normal, .uv = {glm::dot(p, u), -glm::dot(p, v)}});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData mesh;
  const float h = 0.5f;
  // Textures stand upright on the four sides; on top and bottom u runs along X.
  const int uAxis[3] = {2, 0, 0}, vAxis[3] = {1, 2, 1};
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 normal{0};
      normal[axis] = side;
      glm::vec3 u{0}, v{0};
      u[uAxis[axis]] = 1;
      v[vAxis[axis]] = 1;
      glm::vec3 centre = normal * h;
      AddQuad(mesh, centre - u * h - v * h, centre + u * h - v * h, centre + u * h + v * h, centre - u * h + v * h, normal, u, v);
    }
  }
  return mesh;
}

// A surface of revolution about Y: rings of points (radius, height) from the bottom up,
// with normals given per ring point.
struct RingPoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
};

void AddLathe(MeshData& mesh, const std::vector<RingPoint>& profile, int segments) {
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const RingPoint& point : profile) {
    for (int s = 0; s <= segments; ++s) {
      float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 radial{std::cos(angle), 0, std::sin(angle)};
      glm::vec3 normal = glm::normalize(radial * point.normalRadial + glm::vec3(0, point.normalY, 0));
      // Round the shape's half-metre radius, and up its side.
      glm::vec2 uv{angle * 0.5f, -point.y};
      mesh.vertices.push_back({.position = radial * point.radius + glm::vec3(0, point.y, 0), .normal = normal, .uv = uv});
    }
  }
  auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = base + ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
    }
  }
}

std::vector<RingPoint> HemisphereRings(float radius, float centreY, bool top, int rings) {
  std::vector<RingPoint> points;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    // Bottom cap: from the pole up to the equator; top cap: from the equator to the pole.
    float polar = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
    points.push_back({radius * std::cos(polar), centreY + radius * std::sin(polar), std::cos(polar), std::sin(polar)});
  }
  return points;
}

// Rings and segments scale with the detail (1 for a mesh close to the camera); segments
// come in fours and rings in twos, so the shape still reaches its full size on each axis.
int Segments(float detail) { return std::max(2, static_cast<int>(std::lround(6 * detail))) * 4; }
int Rings(float detail, int full) { return std::max(1, static_cast<int>(std::lround(full * detail / 2))) * 2; }

MeshData Sphere(float detail) {
  MeshData mesh;
  std::vector<RingPoint> profile;
  const int rings = Rings(detail, 14);
  for (int r = 0; r <= rings; ++r) {
    float polar = -kPi / 2 + kPi * static_cast<float>(r) / rings;
    profile.push_back({0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)});
  }
  AddLathe(mesh, profile, Segments(detail));
  return mesh;
}

MeshData Capsule(float detail) {
  MeshData mesh;
  int rings = Rings(detail, 8);
  std::vector<RingPoint> profile = HemisphereRings(0.5f, -0.5f, false, rings);
  std::vector<RingPoint> top = HemisphereRings(0.5f, 0.5f, true, rings);
  profile.insert(profile.end(), top.begin(), top.end());
  AddLathe(mesh, profile, Segments(detail));
  return mesh;
}

void AddDisc(MeshData& mesh, float y, float radius, float facing, int segments) {
  auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
  glm::vec3 normal{0, facing, 0};
  mesh.vertices.push_back({.position = {0, y, 0}, .normal = normal});
  for (int s = 0; s <= segments; ++s) {
    float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    glm::vec3 p{radius * std::cos(angle), y, radius * std::sin(angle)};
    mesh.vertices.push_back({.position = p, .normal = normal, .uv = {p.x, p.z}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
    mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

MeshData Cylinder(float detail) {
  MeshData mesh;
  int segments = Segments(detail);
  AddLathe(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
  AddDisc(mesh, -1, 0.5f, -1, segments);
  AddDisc(mesh, 1, 0.5f, 1, segments);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  AddQuad(mesh, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  return mesh;
}

MeshData Quad() {
  MeshData mesh;
  AddQuad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  return mesh;
}

}  // namespace

MeshData MeshData::Primitive(engine::MeshShape shape, float detail) {
  MeshData mesh;
  detail = std::clamp(detail, 0.1f, 1.0f);
  switch (shape) {
    case engine::MeshShape::Box: mesh = Box(); break;
    case engine::MeshShape::Sphere: mesh = Sphere(detail); break;
    case engine::MeshShape::Capsule: mesh = Capsule(detail); break;
    case engine::MeshShape::Cylinder: mesh = Cylinder(detail); break;
    case engine::MeshShape::Plane: mesh = Plane(); break;
    case engine::MeshShape::Quad: mesh = Quad(); break;
    case engine::MeshShape::Named: return mesh;
  }
  mesh.OrientByNormals();
  engine::ComputeTangents(mesh.vertices, mesh.indices);
  return mesh;
}

void MeshData::OrientByNormals() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex& a = vertices[indices[i]];
    const MeshVertex& b = vertices[indices[i + 1]];
    const MeshVertex& c = vertices[indices[i + 2]];
    glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
    // Left-handed: a front face's winding normal points into the surface.
    if (glm::dot(winding, a.normal + b.normal + c.normal) > 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

glm::vec3 MeshData::BoundsMin() const {
  if (vertices.empty()) return glm::vec3(0);
  glm::vec3 low = vertices.front().position;
  for (const MeshVertex& v : vertices) low = glm::min(low, v.position);
  return low;
}

glm::vec3 MeshData::BoundsMax() const {
  if (vertices.empty()) return glm::vec3(0);
  glm::vec3 high = vertices.front().position;
  for (const MeshVertex& v : vertices) high = glm::max(high, v.position);
  return high;
}

}  // namespace render
