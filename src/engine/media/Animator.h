// A state machine of animation states on its object: Play(state) switches at once,
// transitions switch on triggers, bool or float parameters or the end of a state. Time in
// a state runs in game time times speed, so a paused game holds its animations. A model
// on the object shows the state's clip, blending from the state it left over the
// transition's duration.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimatorState.h"

namespace engine {

class Animator final : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Entered when the animator is first enabled; the first state when empty.
  std::string defaultState;
  float speed = 1;

  // --- States -----------------------------------------------------------------------------------
  /// Enters the state from its start; an unknown name logs a warning (once) and changes nothing.
  void Play(std::string_view state);
  /// As Play, with the model blending into the state over seconds.
  void CrossFade(std::string_view state, float seconds);
  /// "" before any state was entered.
  const std::string& currentStateName() const { return current_; }
  /// Seconds in the current state, at the animator's speed.
  float stateTime() const { return stateTime_; }
  /// The state left for the current one ("" before the first change), with the seconds it
  /// had played then, and the blend's length.
  const std::string& previousStateName() const { return previous_; }
  float previousStateTime() const { return previousTime_; }
  float fadeSeconds() const { return fade_; }
  /// The state of this name, or null.
  const AnimatorState* FindState(std::string_view name) const;
  bool IsInState(std::string_view state) const { return current_ == state; }
  /// Seconds in the current state over its length: past 1 once a state that does not loop has ended.
  float normalizedTime() const;

  // --- Parameters (a missing one reads false or 0) ---------------------------------------------
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Stays set until a transition uses it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  void OnEnable() override;
  void Update() override;

 private:
  bool Enter(std::string_view state, float fade);
  bool Holds(const AnimatorTransition& transition) const;

  std::string current_;
  float stateTime_ = 0;
  std::string previous_;
  float previousTime_ = 0;
  float fade_ = 0;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> integers_;
  std::set<std::string, std::less<>> triggers_;
  std::set<std::string, std::less<>> warned_;  // missing states already reported
};

}  // namespace engine
