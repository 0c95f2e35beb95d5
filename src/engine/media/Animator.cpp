/*
 * Runs the state machine: Update advances the time in the current state, then takes the first
 * transition that Holds. Play, CrossFade, OnEnable and transitions all change state through Enter,
 * which also records the state left, its time and the fade for whoever draws the blend. Parameters
 * and triggers are stored by name and have no effect until Holds reads them in an Update.
 */
#include "engine/media/Animator.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"

namespace engine {

SP_REGISTER_COMPONENT(Animator) {
  type.Field("states", &Animator::states);
  type.Field("transitions", &Animator::transitions);
  type.Field("defaultState", &Animator::defaultState);
  type.Field("speed", &Animator::speed);
  type.Method("Play", &Animator::Play);
  type.Method("SetTrigger", &Animator::SetTrigger);
  type.Method("ResetTrigger", &Animator::ResetTrigger);
  type.SinglePerObject();
}

// With duplicate names the first wins. The pointer goes into states, so adding or removing states
// can leave it dangling.
const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const AnimatorState& state : states)
    if (state.name == name) return &state;
  return nullptr;
}

// Returns false, with state and times untouched, when the name is unknown. Entering the current
// state again is allowed and restarts it. CrossFade("Run", 0.3) at 1.2 s into "Idle" leaves
// previousTime_ 1.2, fade_ 0.3 and stateTime_ 0.
bool Animator::Enter(std::string_view state, float fade) {
  if (FindState(state) == nullptr) {
    // Once per name: a transition into a missing state would otherwise warn every frame.
    if (warned_.insert(std::string(state)).second)
      Log::Warning("Animator on \"" + gameObject().name() + "\" has no state \"" + std::string(state) + "\"");
    return false;
  }
  std::string next(state);  // state may view current_
  previous_ = std::move(current_);
  previousTime_ = stateTime_;
  // The first state entered has nothing to blend from, so its fade is 0 whatever was asked.
  fade_ = previous_.empty() ? 0 : std::max(fade, 0.0f);
  current_ = std::move(next);
  stateTime_ = 0;
  return true;
}

void Animator::Play(std::string_view state) { Enter(state, 0); }
void Animator::CrossFade(std::string_view state, float seconds) { Enter(state, seconds); }

float Animator::normalizedTime() const {
  const AnimatorState* state = FindState(current_);
  if (state == nullptr) return 0;
  // Not wrapped for loops: 1.5 s into a 0.5 s state gives 3. A zero length reads as finished
  // instead of dividing by zero.
  return state->length > 0 ? stateTime_ / state->length : 1.0f;
}

void Animator::SetBool(std::string_view name, bool value) { bools_.insert_or_assign(std::string(name), value); }
bool Animator::GetBool(std::string_view name) const {
  auto found = bools_.find(name);
  return found != bools_.end() && found->second;
}
void Animator::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
float Animator::GetFloat(std::string_view name) const {
  auto found = floats_.find(name);
  return found == floats_.end() ? 0.0f : found->second;
}
// Holds tests no integers, so setting one cannot by itself cause a transition.
void Animator::SetInteger(std::string_view name, int value) { integers_.insert_or_assign(std::string(name), value); }
int Animator::GetInteger(std::string_view name) const {
  auto found = integers_.find(name);
  return found == integers_.end() ? 0 : found->second;
}
void Animator::SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
void Animator::ResetTrigger(std::string_view name) {
  // Erasing by iterator lets the string_view lookup serve; before C++23 the set's erase by key
  // needs a std::string.
  if (auto found = triggers_.find(name); found != triggers_.end()) triggers_.erase(found);
}
bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }

void Animator::OnEnable() {
  // Enabling again resumes the state and time it had, rather than going back to the default.
  if (!current_.empty()) return;
  if (!defaultState.empty()) Enter(defaultState, 0);
  else if (!states.empty()) Enter(states.front().name, 0);
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  // An empty from must not re-enter the current state, or a lasting bool condition would restart
  // it each frame. A transition that names the same state in from and to may restart it.
  if (transition.from.empty() ? transition.to == current_ : transition.from != current_) return false;
  bool conditioned = false;
  if (!transition.trigger.empty()) {
    if (!IsTriggerSet(transition.trigger)) return false;
    conditioned = true;
  }
  if (!transition.boolParameter.empty()) {
    if (GetBool(transition.boolParameter) != transition.boolValue) return false;
    conditioned = true;
  }
  if (!transition.floatParameter.empty()) {
    float value = GetFloat(transition.floatParameter);
    // Both bounds are strict and must hold together: above 1 and below 3 accepts 2 but not 1 or 3.
    // The negated comparisons also turn down NaN.
    if ((transition.floatAbove && !(value > *transition.floatAbove)) || (transition.floatBelow && !(value < *transition.floatBelow))) return false;
    conditioned = true;
  }
  // Any condition replaces the wait for the end, so such a transition can leave a state midway or
  // leave a looping one.
  if (conditioned) return true;
  const AnimatorState* state = FindState(current_);
  // Within ten microseconds: a state's time is a sum of frame times.
  return state != nullptr && !state->loop && stateTime_ >= state->length - 1e-5f;
}

void Animator::Update() {
  stateTime_ += static_cast<float>(gameObject().runtime().time().deltaTime) * speed;
  // One transition a frame, the first that holds.
  for (const AnimatorTransition& transition : transitions) {
    if (!Holds(transition)) continue;
    std::string trigger = transition.trigger;
    // The trigger is used up only if the state was entered. Time past the end is not carried over:
    // with 0.3 s steps a 0.5 s state is left at 0.6 and the next starts at 0.
    if (Enter(transition.to, transition.duration) && !trigger.empty()) ResetTrigger(trigger);
    break;
  }
}

}  // namespace engine
