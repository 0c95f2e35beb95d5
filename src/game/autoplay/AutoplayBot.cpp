#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSink.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/GameManager.h"
#include "game/tutorial/TutorialManager.h"
#include "kit/NavMesh.h"

namespace game {

namespace {

using engine::KeyCode;

// The body's frame: a wanted direction further than this off an axis presses its key,
// so the eight key combinations cover every direction within about 22 degrees.
constexpr float kKeyThreshold = 0.38f;
// Mouse corrections are a share of the error, which settles even if the kit's scale of
// pixels to degrees is not quite the one assumed.
constexpr float kAimGain = 0.8f;
// Seconds between plans of the path when nothing else asks for one.
constexpr float kReplanSeconds = 1.5f;
// A goal that moved this far since the path was planned is planned for again.
constexpr float kReplanDistance = 1.5f;
// Aiming down the sights is worth it beyond this distance.
constexpr float kZoomBeyond = 6;
// An enemy in sight this near is fought from where the bot stands, crouched: still and
// low, its spread is at its narrowest (stepping about to spoil the enemies' aim costs more
// hits than it saves). A farther one is walked towards, sights up.
constexpr float kHoldWithin = 35;
// Seconds it fights standing once crouching lost it the sight of its target.
constexpr float kStandSeconds = 4;
// Taking cover: seconds it stays there once arrived (and reloaded), seconds it may take to
// get there, seconds before it takes cover again, and where it looks for cover: enemies in
// sight within this many metres are hidden from, on spots in so many directions, seen by
// them at a standing body's middle.
constexpr float kCoverSeconds = 2.5f;
constexpr float kCoverArrive = 0.5f;
constexpr float kCoverRunMost = 4;
constexpr float kCoverCooldown = 3;
constexpr float kThreatWithin = 70;
constexpr int kCoverDirections = 16;
constexpr float kChestHeight = 1.0f;
// Travel has to bring the goal this much nearer within this time, or it counts as a stall.
constexpr float kHeadwaySeconds = 3;
constexpr float kHeadwayMetres = 1;
// Seconds between pointer presses, so a press has taken effect before the next is tried.
constexpr float kPressInterval = 0.5f;

// The goals the bot leaves to fight an enemy in sight or to take cover: a flight from a
// blast, a fetch and a capture go on.
bool Engages(BotGoalKind kind) { return kind == BotGoalKind::Hunt || kind == BotGoalKind::Wait || kind == BotGoalKind::Defend; }

float Yaw(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
float Elevation(glm::vec3 v) { return glm::degrees(std::asin(std::clamp(v.y / std::max(glm::length(v), 1e-6f), -1.0f, 1.0f))); }
float WrapDegrees(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}
glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(a - b)); }

// Forwards only the window's size from another source.
class ScreenOnlySink final : public engine::InputSink {
 public:
  explicit ScreenOnlySink(engine::InputSink& inner) : inner_(inner) {}
  void KeyDown(engine::KeyCode) override {}
  void KeyUp(engine::KeyCode) override {}
  void ControllerButton(int, bool) override {}
  void ControllerAxisMoved(engine::ControllerAxis, float) override {}
  void MouseMoved(glm::vec2, glm::vec2) override {}
  void MouseButton(int, bool) override {}
  void MouseWheel(glm::vec2) override {}
  void TouchDown(int, glm::vec2) override {}
  void TouchMoved(int, glm::vec2) override {}
  void TouchUp(int, glm::vec2, bool) override {}
  void ScreenResized(int width, int height) override { inner_.ScreenResized(width, height); }
  void SetAxisOverride(std::string_view, float) override {}
  void ClearAxisOverride(std::string_view) override {}

 private:
  engine::InputSink& inner_;
};

bool Pressable(const engine::Button& button) { return button.isActiveAndEnabled() && button.interactable; }

bool Calls(const engine::Button& button, std::string_view type, std::string_view method) {
  for (const engine::BoundCall& call : button.onClick.calls())
    if (call.componentType == type && call.method == method) return true;
  return false;
}

// The first pressable button on an active object under root.
engine::Button* ButtonUnder(engine::GameObject& root) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>())
    if (Pressable(*button)) return button;
  return nullptr;
}

// The tutorial's continue control: a button bound to the coach's EnableCount (or
// EnableNext), else the first button on its message panel.
engine::Button* ContinueControl(TutorialManager& tutorial) {
  for (engine::Button* button : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
    if (Pressable(*button) && (Calls(*button, "TutorialManager", "EnableCount") || Calls(*button, "TutorialManager", "EnableNext")))
      return button;
  engine::GameObject* panel = tutorial.MessagePanel.get();
  return panel != nullptr && panel->activeInHierarchy() ? ButtonUnder(*panel) : nullptr;
}

// What a press at the middle of button would reach instead, when something lies over it.
engine::Button* Covering(engine::Button& button) {
  auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  auto* events = engine::Runtime::Current().FindSystem<engine::EventSystem>();
  if (rect == nullptr || events == nullptr) return nullptr;
  engine::Component* target = events->PressTargetAt(rect->screenRect().center());
  if (target == nullptr || target == &button) return nullptr;
  return dynamic_cast<engine::Button*>(target);
}

}  // namespace

AutoplayBot::AutoplayBot(unsigned seed, std::unique_ptr<engine::InputSource> screen)
    : screen_(std::move(screen)), random_(seed) {}

void AutoplayBot::Pump(engine::InputSink& sink) {
  if (screen_) {
    ScreenOnlySink filter(sink);
    screen_->Pump(filter);
  }
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  if (runtime == nullptr) return;
  float dt = static_cast<float>(runtime->time().deltaTime);
  if (dt <= 0) dt = static_cast<float>(runtime->time().unscaledDeltaTime);
  sincePress_ += dt;

  reader_.Read(view_);
  const BotView& view = view_;
  if (!view.playing) {
    ReleaseAll(sink);
    return;
  }

  Intent intent;
  glm::vec2 mouse(0);
  if (TutorialManager* tutorial = Tutorial()) Coach(*tutorial, view, dt, intent);
  Play(view, dt, intent);
  Aim(view, dt, intent, mouse);
  Send(sink, view, intent, mouse);
  if (trace_) Report(view, runtime->time().time - runtime->time().sceneLoadTime, dt);
}

TutorialManager* AutoplayBot::Tutorial() {
  // A new level starts the coach's steps afresh.
  if (reader_.scenesGathered() != coachScene_) {
    coachScene_ = reader_.scenesGathered();
    coachStep_ = -1;
    weaponSwitches_ = 0;
  }
  return reader_.tutorial();
}

// --- Playing the mission ------------------------------------------------------------------------------

void AutoplayBot::Play(const BotView& view, float dt, Intent& intent) {
  TutorialManager* tutorial = reader_.tutorial();
  bool wantWeapon = tutorial && tutorial->Current >= TutorialManager::kLastStep;
  goal_ = ChooseGoal(view, wantWeapon);
  // The tutorial's flag comes last: after the kill the coach still has its gun step.
  if (tutorial && tutorial->Current < TutorialManager::kLastStep && goal_.kind == BotGoalKind::Capture)
    goal_ = {BotGoalKind::Wait, view.feet, 1, false};
  // A flight planned round the bomb keeps its way out until it is clear.
  if (goal_.kind == BotGoalKind::Flee && fleeing_ && path_.hasPath()) goal_.destination = path_.destination();
  fleeing_ = fleeing_ && goal_.kind == BotGoalKind::Flee;
  Hide(view, dt, tutorial == nullptr);

  const engine::GameObject* previous = target_.get();
  int target = ChooseTarget(view, previous);
  target_ = target >= 0 ? view.enemies[static_cast<size_t>(target)].object : nullptr;
  targetIndex_ = target;
  bool inCover = goal_.kind == BotGoalKind::Cover && FlatDistance(view.feet, cover_) <= goal_.arriveWithin;
  bool mayFight = Engages(goal_.kind) || inCover;
  bool wasFighting = fighting_;
  fighting_ = target >= 0 && mayFight && !tutorial;
  // Ducking behind low cover can hide the enemy it was fighting, who may still see over
  // it: it fights standing for a while instead.
  standLeft_ = std::max(standLeft_ - dt, 0.0f);
  if (wasFighting && !fighting_ && view.crouched && previous != nullptr &&
      std::any_of(view.enemies.begin(), view.enemies.end(), [&](const BotEnemy& e) { return e.object.get() == previous; }))
    standLeft_ = kStandSeconds;

  sincePlan_ += dt;
  if (!path_.hasPath() || sincePlan_ >= kReplanSeconds || FlatDistance(path_.destination(), goal_.destination) > kReplanDistance)
    PlanPath(view);

  // A head-shot mission short of head shots wants every kill on the head: auto fire, which
  // fires at any part in the reticle, goes off.
  if (view.headsOnly() && view.autoFire && !tutorial && sincePress_ > kPressInterval) SwitchAutoFire(intent);

  Travel(view, dt, intent);
  Rounds(view, dt, intent);
}

void AutoplayBot::Hide(const BotView& view, float dt, bool mayHide) {
  // Hurt under fire, it gets out of the enemies' sight for a moment, reloads there, and
  // fights whoever comes round after it.
  sinceHurt_ = view.hitPoints < lastHitPoints_ ? 0 : sinceHurt_ + dt;
  lastHitPoints_ = view.hitPoints;
  coverReadyIn_ -= dt;
  mayHide = mayHide && Engages(goal_.kind);
  if (!mayHide) {
    coverLeft_ = -1;
    return;
  }
  if (coverLeft_ < 0 && coverReadyIn_ <= 0 && UnderPressure(view, sinceHurt_) && FindCover(view)) {
    coverLeft_ = kCoverSeconds;
    coverRun_ = 0;
  }
  if (coverLeft_ < 0) return;
  bool there = FlatDistance(view.feet, cover_) <= kCoverArrive;
  coverRun_ += dt;
  if (there && !view.reloading) coverLeft_ -= dt;
  if (coverLeft_ < 0 || (!there && coverRun_ > kCoverRunMost)) {
    coverLeft_ = -1;
    coverReadyIn_ = kCoverCooldown;
    return;
  }
  goal_ = {BotGoalKind::Cover, cover_, kCoverArrive, !there};
}

bool AutoplayBot::FindCover(const BotView& view) {
  kit::NavMesh* mesh = kit::NavMesh::Current();
  if (mesh == nullptr || !mesh->baked()) return false;
  threats_.clear();
  for (const BotEnemy& enemy : view.enemies)
    if (enemy.distance < kThreatWithin && (view.SeesBody(enemy) || view.SeesHead(enemy))) threats_.push_back(enemy.head);
  if (threats_.empty()) return false;
  // The nearest spot, a straight walk away and not towards any of them, that none of the
  // enemies in sight sees.
  for (float radius : {2.5f, 5.0f, 7.5f}) {
    for (int i = 0; i < kCoverDirections; ++i) {
      float angle = glm::radians(360.0f * static_cast<float>(i) / kCoverDirections);
      glm::vec3 spot = mesh->NearestWalkable(view.feet + glm::vec3(std::sin(angle), 0, std::cos(angle)) * radius);
      if (FlatDistance(spot, view.feet) < 1.5f || !mesh->HasLineOfWalk(view.feet, spot)) continue;
      bool hidden = std::none_of(threats_.begin(), threats_.end(), [&](const glm::vec3& eye) {
        return FlatDistance(eye, spot) < FlatDistance(eye, view.feet) - 1 || reader_.Clear(eye, spot + glm::vec3(0, kChestHeight, 0));
      });
      if (hidden) {
        cover_ = spot;
        return true;
      }
    }
  }
  return false;
}

void AutoplayBot::Travel(const BotView& view, float dt, Intent& intent) {
  if (fighting_ && view.enemies[static_cast<size_t>(targetIndex_)].distance <= kHoldWithin) {
    HoldGround(view, intent);
    return;
  }
  bool travelling = FlatDistance(view.feet, goal_.destination) > goal_.arriveWithin;
  if (goal_.kind == BotGoalKind::Cover && !travelling) intent.crouch = true;
  if (sidestepLeft_ > 0) {
    sidestepLeft_ -= dt;
    intent.travel = sidestep_;
  } else if (travelling && intent.walkForward == 0) {
    glm::vec3 towards = Flat(path_.Steer(view.feet) - view.feet);
    if (glm::length(towards) > 1e-3f) intent.travel = glm::normalize(towards);
    // Running lowers the sights and widens the spread: not with a target in sight.
    intent.run = goal_.run && !fighting_;
  }
  // Inside a zone a side-step could leave it and empty the bar: no stalls there.
  bool holdingZone = goal_.kind == BotGoalKind::Capture && view.zone && view.zone->playerInside;
  bool moving = (glm::length(intent.travel) > 0 || intent.walkForward != 0) && !holdingZone;
  // Sliding along a wall is motion without headway: every few seconds of travel the
  // distance to the goal has to have shrunk.
  bool noHeadway = false;
  if (moving && sidestepLeft_ <= 0) {
    headwayTime_ += dt;
    if (headwayTime_ >= kHeadwaySeconds) {
      float distance = FlatDistance(view.feet, goal_.destination);
      noHeadway = distance > headwayFrom_ - kHeadwayMetres;
      headwayFrom_ = distance;
      headwayTime_ = 0;
    }
  } else {
    headwayTime_ = 0;
    headwayFrom_ = FlatDistance(view.feet, goal_.destination);
  }
  if (path_.Stalled(view.feet, moving, dt) || noHeadway) {
    // Something is in the way: hop and step to one side, then plan again. Stalls that
    // follow each other keep to the same side for longer each time, to get round a wall.
    glm::vec3 side(-intent.travel.z, 0, intent.travel.x);
    if (stalls_ == 0) stallSide_ = std::uniform_int_distribution<int>(0, 1)(random_) == 1 ? -1.0f : 1.0f;
    side *= stallSide_;
    if (glm::length(side) > 0) sidestep_ = glm::normalize(side - intent.travel * 0.3f);
    sidestepLeft_ = 0.6f * static_cast<float>(1 << std::min(stalls_, 3));
    stalls_ = stalls_ >= 5 ? 0 : stalls_ + 1;
    intent.jump = true;
    path_.Clear();
  } else if (moving && sidestepLeft_ <= 0 && FlatDistance(view.feet, goal_.destination) < closestToGoal_ - 1.0f) {
    stalls_ = 0;
  }
  if (sidestepLeft_ <= 0) closestToGoal_ = std::min(closestToGoal_, FlatDistance(view.feet, goal_.destination));
}

void AutoplayBot::HoldGround(const BotView& view, Intent& intent) {
  // Holding ground is not travel: no stalls and no headway to make.
  headwayTime_ = 0;
  headwayFrom_ = FlatDistance(view.feet, goal_.destination);
  sidestepLeft_ = 0;
  intent.crouch = standLeft_ <= 0;
}

void AutoplayBot::Rounds(const BotView& view, float dt, Intent& intent) {
  // Reload an empty magazine, top up a low one while nobody is in sight, and change guns
  // when this one is dry.
  sinceReload_ += dt;
  sinceSwitch_ += dt;
  if (view.firearm && !view.reloading && view.spareRounds > 0 && sinceReload_ > 0.5f) {
    bool empty = view.roundsInMagazine == 0;
    bool low = (view.roundsInMagazine * 3 < view.magazineSize || goal_.kind == BotGoalKind::Cover) &&
               view.roundsInMagazine < view.magazineSize && targetIndex_ < 0;
    if (empty || low) {
      intent.reload = true;
      sinceReload_ = 0;
    }
  }
  // A dry gun is changed at once; a worse one while nothing is in sight (the tutorial's
  // coach changes guns itself).
  bool dry = view.firearm && view.roundsInMagazine + view.spareRounds == 0 && view.otherGunLoaded;
  bool worse = view.bestGunPresses > 0 && targetIndex_ < 0 && !view.reloading && reader_.tutorial() == nullptr;
  if ((dry || worse) && sinceSwitch_ > 1) {
    intent.nextWeapon = true;
    sinceSwitch_ = 0;
  }
}

void AutoplayBot::PlanPath(const BotView& view) {
  kit::NavMesh* mesh = kit::NavMesh::Current();
  // The mesh rations its searches among everyone who walks it; without one this frame the
  // old path serves until the next.
  if (mesh != nullptr && mesh->baked() && path_.hasPath() && !mesh->ClaimSearch()) return;
  sincePlan_ = 0;
  if (FlatDistance(path_.destination(), goal_.destination) > kReplanDistance) {
    closestToGoal_ = FlatDistance(view.feet, goal_.destination);
    stalls_ = 0;
  }
  // Straight there when the level has no mesh or the mesh knows no way.
  bool onMesh = mesh != nullptr && mesh->baked();
  if (onMesh && goal_.kind == BotGoalKind::Flee && PlanFlight(view, *mesh)) {
    goal_.destination = flight_.back();
    fleeing_ = true;
    path_.SetPath(flight_, goal_.destination);
    return;
  }
  if (!onMesh || !mesh->FindPath(view.feet, goal_.destination, corners_)) corners_.clear();
  path_.SetPath(corners_, goal_.destination);
}

bool AutoplayBot::PlanFlight(const BotView& view, const kit::NavMesh& mesh) {
  // The way straight out may end against a wall inside the blast: of eight ways round the
  // bomb, the shortest walk that ends clear of it.
  const BotBomb* bomb = nullptr;
  for (const BotBomb& candidate : view.bombs)
    if (FlatDistance(candidate.position, view.feet) < candidate.radius + kBlastMargin) bomb = &candidate;
  if (bomb == nullptr) return false;
  float best = 1e30f;
  for (int i = 0; i < 8; ++i) {
    float angle = glm::radians(45.0f * static_cast<float>(i));
    glm::vec3 out = bomb->position + glm::vec3(std::sin(angle), 0, std::cos(angle)) * (bomb->radius + 2 * kBlastMargin);
    glm::vec3 ground = mesh.NearestWalkable(out);
    if (FlatDistance(ground, bomb->position) < bomb->radius + kBlastMargin || !mesh.FindPath(view.feet, ground, corners_)) continue;
    float length = 0;
    glm::vec3 from = view.feet;
    for (const glm::vec3& corner : corners_) {
      length += FlatDistance(from, corner);
      from = corner;
    }
    if (length < best) {
      best = length;
      flight_.assign(corners_.begin(), corners_.end());
    }
  }
  return best < 1e30f;
}

void AutoplayBot::Aim(const BotView& view, float dt, Intent& intent, glm::vec2& mouse) {
  glm::vec3 wanted(0);
  if (targetIndex_ >= 0) {
    const BotEnemy& enemy = view.enemies[static_cast<size_t>(targetIndex_)];
    glm::vec3 point = AimPoint(view, enemy);
    wanted = point - view.aimOrigin;
    float distance = glm::length(wanted);
    bool onHead = point == enemy.head;
    float allowed = glm::degrees(std::atan2(onHead ? kHeadRadius : kBodyRadius, std::max(distance, 0.1f)));
    float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(wanted), view.aimForward), -1.0f, 1.0f)));
    // A head shot wants the sights' small spread: while only heads count, aim first.
    bool steady = !view.headsOnly() || view.zoomed;
    intent.fire = intent.fire || (off < allowed && steady && WorthFiring(view, distance, onHead ? kHeadRadius : kBodyRadius));
    intent.zoom = intent.zoom || distance > kZoomBeyond || view.headsOnly();
  } else {
    glm::vec3 travel = intent.travel;
    if (glm::length(travel) > 0) wanted = travel;
  }

  float yawError = intent.extraTurn;
  float pitchError = 0;
  if (glm::length(wanted) > 1e-4f) {
    yawError += WrapDegrees(Yaw(wanted) - Yaw(view.aimForward));
    pitchError = Elevation(wanted) - Elevation(view.aimForward);
  } else {
    // Nothing to look at: level the view out slowly.
    pitchError = -Elevation(view.aimForward) * 0.2f;
  }
  float maxTurn = kMaxTurnSpeed * std::max(dt, 1e-3f);
  yawError = std::clamp(yawError * kAimGain, -maxTurn, maxTurn);
  pitchError = std::clamp(pitchError * kAimGain, -maxTurn, maxTurn);
  float perPixel = std::max(std::abs(view.degreesPerPixel), 1e-4f);
  mouse = glm::vec2(yawError, view.invertLook ? -pitchError : pitchError) / perPixel;
}

// --- The tutorial ------------------------------------------------------------------------------------

void AutoplayBot::Coach(TutorialManager& tutorial, const BotView& view, float dt, Intent& intent) {
  if (tutorial.Current != coachStep_) {
    coachStep_ = tutorial.Current;
    coachTime_ = 0;
  }
  coachTime_ += dt;
  // Each message waits for its continue control; the step's check clock starts with it.
  if (!tutorial.StartTime) {
    if (sincePress_ <= kPressInterval) return;
    if (engine::Button* button = ContinueControl(tutorial)) {
      // The mission's briefing may lie over it: that panel's own button closes it first.
      engine::Button* covering = Covering(*button);
      GameManager* mission = GameManager::Instance.get();
      engine::GameObject* briefing = mission != nullptr ? mission->MessagePanel.get() : nullptr;
      if (covering != nullptr && briefing != nullptr && covering->transform().IsChildOf(briefing->transform())) button = covering;
      intent.press = button->gameObject().GetComponent<engine::RectTransform>();
    }
    return;
  }
  float phase = std::fmod(coachTime_, 1.0f);
  switch (tutorial.Current) {
    case 0: intent.extraTurn = 25 * dt; break;  // look around
    case 1:
    case 2:  // walk, then run: back and forth around the start
      intent.walkForward = std::fmod(coachTime_, 2.0f) < 1.0f ? 1.0f : -1.0f;
      intent.run = tutorial.Current == 2;
      break;
    case 3: intent.crouch = phase < 0.5f; break;
    case 4: intent.jump = phase < dt * 1.5f; break;
    case 5: intent.fire = phase < 0.3f; break;
    case 6: intent.zoom = true; break;
    case 7:
      // A reload needs room in the magazine: fire a round first when it is full.
      if (view.roundsInMagazine >= view.magazineSize) intent.fire = phase < 0.3f;
      else intent.reload = phase < dt * 1.5f;
      break;
    case 8:
      if (GameManager* mission = GameManager::Instance.get(); mission != nullptr && !mission->AutoFire && sincePress_ > kPressInterval)
        SwitchAutoFire(intent);
      break;
    default:
      // The gun step: once the pickup is taken, switch guns and back.
      if (view.weaponPickups.empty() && weaponSwitches_ < 2 && coachTime_ > 1.0f + weaponSwitches_) {
        if (weaponSwitches_ == 0) intent.nextWeapon = true;
        else intent.previousWeapon = true;
        ++weaponSwitches_;
      }
      break;
  }
}

// --- Telling what it does ---------------------------------------------------------------------------------

void AutoplayBot::SetTrace(Trace trace, float everySeconds) {
  trace_ = std::move(trace);
  traceEvery_ = everySeconds;
  sinceTrace_ = everySeconds;
}

void AutoplayBot::Report(const BotView& view, double levelSeconds, float dt) {
  sinceTrace_ += dt;
  if (sinceTrace_ < traceEvery_) return;
  sinceTrace_ = 0;
  static constexpr const char* kGoalNames[] = {"waiting", "fleeing a bomb", "fetching ammunition", "fetching a gun",
                                               "capturing", "hunting", "defending", "taking cover"};
  int inSight = 0;
  for (const BotEnemy& enemy : view.enemies) inSight += view.SeesBody(enemy) || view.SeesHead(enemy) ? 1 : 0;
  char line[320];
  std::snprintf(line, sizeof line,
                "bot: %.1f s at (%.1f, %.1f, %.1f) %s towards (%.1f, %.1f), %zu enemies (%d in sight), kills %d/%d, "
                "hit points %.0f, rounds %d+%d%s",
                levelSeconds, view.feet.x, view.feet.y, view.feet.z, kGoalNames[static_cast<int>(goal_.kind)],
                goal_.destination.x, goal_.destination.z, view.enemies.size(), inSight, view.killed, view.toKill,
                view.hitPoints, view.roundsInMagazine, view.spareRounds, target_ ? ", shooting" : "");
  trace_(line);
}

void AutoplayBot::SwitchAutoFire(Intent& intent) {
  // Its key, as a player at a keyboard does; the on-screen toggle may be hidden.
  intent.switchAutoFire = true;
  sincePress_ = 0;
}

// --- Sending the controls ------------------------------------------------------------------------------

void AutoplayBot::SetKey(engine::InputSink& sink, KeyCode key, bool down) {
  auto found = std::find(held_.begin(), held_.end(), key);
  bool isHeld = found != held_.end();
  if (down == isHeld) return;
  if (down) {
    held_.push_back(key);
    sink.KeyDown(key);
  } else {
    held_.erase(found);
    sink.KeyUp(key);
  }
}

void AutoplayBot::ReleaseAll(engine::InputSink& sink) {
  while (!held_.empty()) SetKey(sink, held_.back(), false);
  if (fireHeld_) sink.MouseButton(0, false);
  if (zoomHeld_) sink.MouseButton(1, false);
  fireHeld_ = zoomHeld_ = false;
  path_.Clear();
  target_ = nullptr;
  targetIndex_ = -1;
  fighting_ = false;
  coverLeft_ = -1;
  lastHitPoints_ = -1;
}

void AutoplayBot::Send(engine::InputSink& sink, const BotView& view, const Intent& intent, glm::vec2 mouse) {
  glm::vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  if (intent.press && sincePress_ > kPressInterval) {
    // A press on a button needs a free cursor: a locked one is for looking, and its
    // clicks are shots. The bot frees it for the frame of the press.
    ReleaseAll(sink);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    glm::vec2 point = intent.press->screenRect().center();
    sink.MouseMoved(point, point - pointer_);
    pointer_ = point;
    sink.MouseButton(0, true);
    sink.MouseButton(0, false);
    sincePress_ = 0;
    pressedLastFrame_ = true;
    return;
  }
  if (engine::Cursor::lockState() != engine::CursorLockMode::Locked) {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
  }
  if (pressedLastFrame_ || pointer_ != centre) {
    sink.MouseMoved(centre, {0, 0});
    pointer_ = centre;
    pressedLastFrame_ = false;
  }

  // Travel in the body's frame, as the keys move it.
  glm::vec2 local(0, intent.walkForward);
  if (glm::length(intent.travel) > 0) {
    glm::vec3 forward = view.bodyForward;
    glm::vec3 right(forward.z, 0, -forward.x);
    local = glm::vec2(glm::dot(intent.travel, right), glm::dot(intent.travel, forward));
  }
  SetKey(sink, KeyCode::W, local.y > kKeyThreshold);
  SetKey(sink, KeyCode::S, local.y < -kKeyThreshold);
  SetKey(sink, KeyCode::D, local.x > kKeyThreshold);
  SetKey(sink, KeyCode::A, local.x < -kKeyThreshold);
  SetKey(sink, KeyCode::LeftShift, intent.run && local.y > kKeyThreshold);
  SetKey(sink, KeyCode::C, intent.crouch);
  SetKey(sink, KeyCode::Space, intent.jump);
  // One-frame presses go down now and up next frame (the kit reads "went down").
  SetKey(sink, KeyCode::R, intent.reload);
  SetKey(sink, KeyCode::E, intent.nextWeapon);
  SetKey(sink, KeyCode::Q, intent.previousWeapon);
  SetKey(sink, KeyCode::B, intent.switchAutoFire);

  if (intent.fire != fireHeld_) sink.MouseButton(0, intent.fire);
  if (intent.zoom != zoomHeld_) sink.MouseButton(1, intent.zoom);
  fireHeld_ = intent.fire;
  zoomHeld_ = intent.zoom;
  if (mouse != glm::vec2(0)) sink.MouseMoved(centre, mouse);
}

}  // namespace game
