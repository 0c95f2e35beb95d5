/*
 * Makes the probe components known to the engine by string name, so that a scene file can set
 * their fields and an event binding can call their methods. The type names, field names and method
 * names given here are the strings such data has to use. It also holds the step log that instances
 * of the probes share.
 */
#include "SceneTestTypes.h"

namespace engine::scenetest {

// The vector is built on the first call and lives until the program ends, so steps from earlier
// scenes stay in it until someone clears it.
std::vector<std::string>& StepLog() {
  static std::vector<std::string> log;
  return log;
}

SP_REGISTER_COMPONENT(SceneProbe) {
  type.Field("flag", &SceneProbe::flag);
  type.Field("count", &SceneProbe::count);
  type.Field("speed", &SceneProbe::speed);
  type.Field("label", &SceneProbe::label);
  type.Field("size", &SceneProbe::size);
  type.Field("offset", &SceneProbe::offset);
  type.Field("margins", &SceneProbe::margins);
  type.Field("turn", &SceneProbe::turn);
  type.Field("tint", &SceneProbe::tint);
  type.Field("steps", &SceneProbe::steps);
  type.Field("mode", &SceneProbe::mode);
  type.Field("target", &SceneProbe::target);
  type.Field("peer", &SceneProbe::peer);
  type.Field("anchor", &SceneProbe::anchor);
  type.Field("targets", &SceneProbe::targets);
  type.Field("peers", &SceneProbe::peers);
  type.Field("spawn", &SceneProbe::spawn);
  type.Field("onFire", &SceneProbe::onFire);
  type.Method("Hit", &SceneProbe::Hit);
  type.Method("Say", &SceneProbe::Say);
  type.Method("SetCount", &SceneProbe::SetCount);
  type.Method("SetSpeed", &SceneProbe::SetSpeed);
  type.Method("SetFlag", &SceneProbe::SetFlag);
  type.Method("Link", &SceneProbe::Link);
}

SP_REGISTER_COMPONENT(SceneShooter) {
  type.Inherits<SceneProbe>();
  type.Field("rounds", &SceneShooter::rounds);
}

SP_REGISTER_COMPONENT(SceneMarker) { type.NoFrameSteps().SinglePerObject(); }

}  // namespace engine::scenetest
