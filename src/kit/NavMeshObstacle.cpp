/*
 * Keeps an obstacle's box cut out of the current NavMesh while it is enabled. Enabling cuts at
 * once if the mesh is baked; otherwise Bake walks the shared list and calls CutInto. Update cuts
 * again after a move or a new bake.
 */
#include "kit/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "kit/NavMesh.h"

namespace kit {

SP_REGISTER_COMPONENT(NavMeshObstacle) { type.SinglePerObject(); }

namespace {

std::vector<NavMeshObstacle*> cutting;
// A moved object is looked at this often, and cut again once it moved this far.
constexpr float kCheckSeconds = 0.5f;
constexpr float kMoveDistance = 0.5f;

}  // namespace

const std::vector<NavMeshObstacle*>& NavMeshObstacle::Enabled() { return cutting; }

void NavMeshObstacle::OnEnable() {
  cutting.push_back(this);
  if (NavMesh* mesh = NavMesh::Current(); mesh != nullptr && mesh->baked()) CutInto(*mesh);
}

void NavMeshObstacle::OnDisable() {
  std::erase(cutting, this);
  Uncut();
}

void NavMeshObstacle::Update() {
  sinceCheck_ += engine::Time::deltaTime();
  if (sinceCheck_ < kCheckSeconds) return;
  sinceCheck_ = 0;
  NavMesh* mesh = NavMesh::Current();
  if (mesh == nullptr || !mesh->baked()) return;
  // With no BoxCollider mesh_ stays null, so every check tries again and finds one added later.
  bool stale = mesh != mesh_ || mesh->generation() != generation_;
  if (stale || glm::distance(transform().position(), cutAt_) > kMoveDistance) CutInto(*mesh);
}

void NavMeshObstacle::CutInto(NavMesh& mesh) {
  Uncut();
  auto* box = GetComponent<engine::BoxCollider>();
  if (box == nullptr) return;
  const engine::Transform& t = transform();
  // Only the sides are widened: a 2 m box at scale 1 with radius 0.4 gets a half width of 1.4.
  glm::vec3 half = glm::abs(box->size * t.lossyScale()) * 0.5f + glm::vec3(mesh.agentRadius, 0, mesh.agentRadius);
  glm::vec3 centre = t.TransformPoint(box->center);
  mesh_ = &mesh;
  generation_ = mesh.generation();
  obstacle_ = mesh.AddObstacle(centre, half, t.eulerAngles().y);
  cutAt_ = t.position();
}

void NavMeshObstacle::Uncut() {
  // Each bake numbers its obstacles from 1 again, so an id from an older generation could remove
  // another's cut. Comparing with Current() comes before following mesh_, which may be destroyed.
  if (obstacle_ != 0 && mesh_ == NavMesh::Current() && mesh_ != nullptr && mesh_->generation() == generation_)
    mesh_->RemoveObstacle(obstacle_);
  obstacle_ = 0;
  mesh_ = nullptr;
}

}  // namespace kit
