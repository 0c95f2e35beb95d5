#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSink.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/autoplay/BotView.h"
#include "game/mission/GameManager.h"
#include "game/tutorial/TutorialManager.h"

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
// Fire when the aim is off by less than this share of the target's angular size.
constexpr float kBodyRadius = 0.22f;
constexpr float kHeadRadius = 0.1f;
// Aiming down the sights is worth it beyond this distance.
constexpr float kZoomBeyond = 6;
// Seconds between pointer presses, so a press has taken effect before the next is tried.
constexpr float kPressInterval = 0.5f;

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

// The first pressable button on an active object under root.
engine::RectTransform* ButtonUnder(engine::GameObject& root) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>())
    if (button->isActiveAndEnabled() && button->interactable)
      if (auto* rect = button->gameObject().GetComponent<engine::RectTransform>()) return rect;
  return nullptr;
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

  BotView view = ReadBotView();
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
  // Looked for once per scene: the search walks every object.
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::GameObject* firstRoot = runtime.activeScene().rootObjects().empty() ? nullptr : runtime.activeScene().rootObjects().front();
  if (tutorialScene_.get() != firstRoot || firstRoot == nullptr) {
    tutorialScene_ = firstRoot;
    tutorial_ = runtime.FindObjectOfType<TutorialManager>();
    coachStep_ = -1;
  }
  return tutorial_.get();
}

// --- Playing the mission ------------------------------------------------------------------------------

void AutoplayBot::Play(const BotView& view, float dt, Intent& intent) {
  bool wantWeapon = tutorial_ && tutorial_->Current >= TutorialManager::kLastStep;
  goal_ = ChooseGoal(view, wantWeapon);

  sincePlan_ += dt;
  if (!path_.hasPath() || sincePlan_ >= kReplanSeconds || FlatDistance(path_.destination(), goal_.destination) > kReplanDistance)
    PlanPath(view);

  bool travelling = FlatDistance(view.feet, goal_.destination) > goal_.arriveWithin;
  if (sidestepLeft_ > 0) {
    sidestepLeft_ -= dt;
    intent.travel = sidestep_;
  } else if (travelling && intent.walkForward == 0) {
    glm::vec3 towards = Flat(path_.Steer(view.feet) - view.feet);
    if (glm::length(towards) > 1e-3f) intent.travel = glm::normalize(towards);
    intent.run = goal_.run;
  }
  bool moving = glm::length(intent.travel) > 0 || intent.walkForward != 0;
  if (path_.Stalled(view.feet, moving, dt)) {
    // Something is in the way: hop and step to one side, then plan again.
    glm::vec3 side(-intent.travel.z, 0, intent.travel.x);
    if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) side = -side;
    sidestep_ = glm::length(side) > 0 ? glm::normalize(side - intent.travel * 0.3f) : view.bodyForward;
    sidestepLeft_ = 0.6f;
    intent.jump = true;
    path_.Clear();
  }

  // Rounds: reload an empty magazine, top up a low one while nobody is in sight, and
  // change guns when this one is dry.
  sinceReload_ += dt;
  sinceSwitch_ += dt;
  if (view.firearm && !view.reloading && view.spareRounds > 0 && sinceReload_ > 0.5f) {
    bool empty = view.roundsInMagazine == 0;
    bool low = view.roundsInMagazine * 3 < view.magazineSize && ChooseTarget(view, target_.get()) < 0;
    if (empty || low) {
      intent.reload = true;
      sinceReload_ = 0;
    }
  }
  if (view.firearm && view.roundsInMagazine + view.spareRounds == 0 && view.otherGunLoaded && sinceSwitch_ > 1) {
    intent.nextWeapon = true;
    sinceSwitch_ = 0;
  }
}

void AutoplayBot::PlanPath(const BotView& view) {
  sincePlan_ = 0;
  // Straight there until the level has a navigation grid to plan over.
  path_.SetPath({}, goal_.destination);
  (void)view;
}

void AutoplayBot::Aim(const BotView& view, float dt, Intent& intent, glm::vec2& mouse) {
  int index = ChooseTarget(view, target_.get());
  glm::vec3 wanted(0);
  if (index >= 0) {
    const BotEnemy& enemy = view.enemies[static_cast<size_t>(index)];
    target_ = enemy.object;
    glm::vec3 point = AimPoint(view, enemy);
    wanted = point - view.aimOrigin;
    float distance = glm::length(wanted);
    bool onHead = point == enemy.head;
    float allowed = glm::degrees(std::atan2(onHead ? kHeadRadius : kBodyRadius, std::max(distance, 0.1f)));
    float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(wanted), view.aimForward), -1.0f, 1.0f)));
    // Head-shot missions count only kills on the head: hold fire while it is hidden.
    bool allowedToShoot = !view.headShotLevel || onHead;
    intent.fire = intent.fire || (off < allowed && allowedToShoot);
    intent.zoom = intent.zoom || distance > kZoomBeyond;
  } else {
    target_ = nullptr;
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
    if (engine::GameObject* panel = tutorial.MessagePanel.get(); panel != nullptr && panel->activeInHierarchy() && sincePress_ > kPressInterval)
      if (engine::RectTransform* button = ButtonUnder(*panel)) intent.press = button;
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
        if (engine::Toggle* toggle = mission->AutoFireButton.get(); toggle != nullptr && toggle->isActiveAndEnabled())
          intent.press = toggle->gameObject().GetComponent<engine::RectTransform>();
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
                                               "capturing", "hunting", "defending"};
  int inSight = 0;
  for (const BotEnemy& enemy : view.enemies) inSight += enemy.bodyVisible || enemy.headVisible ? 1 : 0;
  char line[320];
  std::snprintf(line, sizeof line,
                "bot: %.1f s at (%.1f, %.1f, %.1f) %s towards (%.1f, %.1f), %zu enemies (%d in sight), kills %d/%d, "
                "hit points %.0f, rounds %d+%d%s",
                levelSeconds, view.feet.x, view.feet.y, view.feet.z, kGoalNames[static_cast<int>(goal_.kind)],
                goal_.destination.x, goal_.destination.z, view.enemies.size(), inSight, view.killed, view.toKill,
                view.hitPoints, view.roundsInMagazine, view.spareRounds, target_ ? ", shooting" : "");
  trace_(line);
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
  for (KeyCode key : std::vector<KeyCode>(held_)) SetKey(sink, key, false);
  if (fireHeld_) sink.MouseButton(0, false);
  if (zoomHeld_) sink.MouseButton(1, false);
  fireHeld_ = zoomHeld_ = false;
  path_.Clear();
  target_ = nullptr;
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

  if (intent.fire != fireHeld_) sink.MouseButton(0, intent.fire);
  if (intent.zoom != zoomHeld_) sink.MouseButton(1, intent.zoom);
  fireHeld_ = intent.fire;
  zoomHeld_ = intent.zoom;
  if (mouse != glm::vec2(0)) sink.MouseMoved(centre, mouse);
}

}  // namespace game
