// The navigation mesh as a component, the same in every build (with Recast/Detour or
// without): its saved fields, which mesh is the level's, and the budget of path searches.
#include "kit/NavMesh.h"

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

NavMesh* NavMesh::Current() { return current; }

void NavMesh::OnEnable() { current = this; }

void NavMesh::OnDisable() {
  if (current == this) current = nullptr;
}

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

}  // namespace kit
