// The navigation mesh in a build without Recast/Detour: the browser build, for which no
// source of the library can be had (Debian ships it compiled for the machine only). The
// component loads with its fields as everywhere, but never bakes, so the enemies and the
// bot steer straight at their targets, as they do in a level without a mesh.
#include "kit/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kit {

SP_REGISTER_COMPONENT(NavMesh) {
  type.Field("boundsMin", &NavMesh::boundsMin);
  type.Field("boundsMax", &NavMesh::boundsMax);
  type.Field("cellSize", &NavMesh::cellSize);
  type.Field("cellHeight", &NavMesh::cellHeight);
  type.Field("tileCells", &NavMesh::tileCells);
  type.Field("agentRadius", &NavMesh::agentRadius);
  type.Field("agentHeight", &NavMesh::agentHeight);
  type.Field("maxStepHeight", &NavMesh::maxStepHeight);
  type.Field("maxSlopeDegrees", &NavMesh::maxSlopeDegrees);
  type.Field("obstacleMask", &NavMesh::obstacleMask);
  type.Field("searchesPerFrame", &NavMesh::searchesPerFrame);
  type.Field("maxAgents", &NavMesh::maxAgents);
  type.Field("maxObstacles", &NavMesh::maxObstacles);
  type.SinglePerObject();
}

namespace {
NavMesh* current = nullptr;
}  // namespace

struct NavMesh::Detour {};

NavMesh* NavMesh::Current() { return current; }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() {
  if (current == this) current = nullptr;
}

void NavMesh::OnEnable() { current = this; }

void NavMesh::OnDisable() {
  if (current == this) current = nullptr;
}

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

bool NavMesh::ClaimSearch() {
  std::int64_t frame = engine::Time::frameCount();
  if (frame != claimFrame_) {
    claimFrame_ = frame;
    claimed_ = 0;
  }
  if (claimed_ >= searchesPerFrame) return false;
  ++claimed_;
  return true;
}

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
