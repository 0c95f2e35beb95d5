// A thing that cuts the level's NavMesh while it is enabled, instead of being built into
// it: a vehicle that may blow up, the wreck it leaves. Its box is the object's
// BoxCollider, widened by the walkers' radius; when the object comes to rest somewhere
// else (a wreck thrown by the blast), the cut follows it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace kit {

class NavMesh;

class NavMeshObstacle final : public engine::Component {
 public:
  /// The enabled obstacles of the runtime, for the mesh to cut in when it is built.
  static const std::vector<NavMeshObstacle*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Cuts the box into mesh as the object stands now (replacing an earlier cut).
  void CutInto(NavMesh& mesh);

 private:
  void Uncut();

  NavMesh* mesh_ = nullptr;
  int generation_ = 0;
  std::uint32_t obstacle_ = 0;
  glm::vec3 cutAt_{0};
  float sinceCheck_ = 0;
};

}  // namespace kit
