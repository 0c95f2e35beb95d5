// The bot's choices for one moment of a mission, made from its view alone: where to go
// (away from a bomb about to blow, into the live zone, after the enemies, back to the
// flag it defends, to ammunition when every gun is empty), whom to shoot and when, and
// when to get out of sight.
#pragma once

#include <glm/vec3.hpp>

#include "game/autoplay/BotView.h"

namespace game {

enum class BotGoalKind { Wait, Flee, FetchAmmo, FetchWeapon, Capture, Hunt, Defend, Cover };

struct BotGoal {
  BotGoalKind kind = BotGoalKind::Wait;
  glm::vec3 destination{0};
  /// Metres on the ground within which the destination counts as reached.
  float arriveWithin = 1;
  /// Run there rather than walk.
  bool run = false;
};

/// Metres from a bomb's blast radius the bot keeps clear by.
constexpr float kBlastMargin = 4;
/// Radii (metres, a little under the parts' own) that a shot at the body or the head has
/// to land within.
constexpr float kBodyRadius = 0.22f;
constexpr float kHeadRadius = 0.1f;

/// Where to go now. wantWeapon: a weapon pickup lying about should be taken first (the
/// tutorial's gun step).
BotGoal ChooseGoal(const BotView& view, bool wantWeapon = false);

/// The enemy to shoot (an index into view.enemies), or -1 when none is in sight. The
/// previous target is kept while it stays in sight, so the aim does not flick between two.
int ChooseTarget(const BotView& view, const engine::GameObject* previous);

/// Where to put the shot on that enemy: the head while a head-shot mission still needs
/// head shots, when only the head shows, or when aimed down the sights near enough that
/// the spread keeps to the head; else the body.
glm::vec3 AimPoint(const BotView& view, const BotEnemy& enemy);

/// The share of shots that land within radius metres of the point aimed at, distance
/// metres away, from a cone of half-angle spreadDegrees (shots scatter evenly over its disc).
float HitChance(float spreadDegrees, float distance, float radius);

/// Better out of the enemies' sight for a moment: hurt a moment ago while reloading, badly
/// hurt, or under fire from several at once.
bool UnderPressure(const BotView& view, float secondsSinceHurt);

/// A shot now is worth its round: likely enough to land, or no less likely than it will be
/// once the spread has closed again. Firing only then taps at range and bursts up close.
bool WorthFiring(const BotView& view, float distance, float radius);

/// A shot at the enemy is both possible and of use: it is in sight, and while only head
/// shots help, its head is.
bool Shootable(const BotView& view, const BotEnemy& enemy);

}  // namespace game
