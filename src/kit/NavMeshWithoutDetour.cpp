// The navigation mesh in a build without Recast/Detour: the browser build, for which no
// source of the library can be had (Debian ships it compiled for the machine only). The
// component loads with its fields as everywhere, but never bakes, so the enemies and the
// bot steer straight at their targets, as they do in a level without a mesh.
#include "kit/NavMesh.h"

#include "engine/core/Log.h"

namespace kit {

struct NavMesh::Detour {};

NavMesh::NavMesh() = default;
// A mesh destroyed while enabled is no longer the level's.
NavMesh::~NavMesh() { NavMesh::OnDisable(); }

void NavMesh::Start() { Bake(); }

void NavMesh::Bake() {
  ++generation_;
  static bool told = false;
  if (!told) engine::Log::Info("this build finds no ways on a navigation mesh: enemies steer straight at their targets");
  told = true;
}

bool NavMesh::baked() const { return false; }
int NavMesh::polygonCount() const { return 0; }
void NavMesh::Update() {}

bool NavMesh::FindPath(const glm::vec3&, const glm::vec3&, std::vector<glm::vec3>& corners) const {
  corners.clear();
  return false;
}
bool NavMesh::IsWalkable(const glm::vec3&) const { return false; }
glm::vec3 NavMesh::NearestWalkable(const glm::vec3& point) const { return point; }
bool NavMesh::HasLineOfWalk(const glm::vec3&, const glm::vec3&) const { return false; }
float NavMesh::DistanceToWall(const glm::vec3&, float, glm::vec3*) const { return 0; }

int NavMesh::AddAgent(const glm::vec3&, float, float, float) { return -1; }
void NavMesh::RemoveAgent(int) {}
bool NavMesh::MoveAgent(int, const glm::vec3&, float) { return false; }
void NavMesh::StopAgent(int) {}
glm::vec3 NavMesh::AgentPosition(int) const { return glm::vec3(0); }
glm::vec3 NavMesh::AgentVelocity(int) const { return glm::vec3(0); }
bool NavMesh::AgentMoving(int) const { return false; }

std::uint32_t NavMesh::AddObstacle(const glm::vec3&, const glm::vec3&, float) { return 0; }
void NavMesh::RemoveObstacle(std::uint32_t) {}
void NavMesh::ApplyObstacles() {}

}  // namespace kit
