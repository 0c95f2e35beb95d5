#include "game/autoplay/BotGoal.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Mathf.h"

namespace game {

namespace {

// An enemy in sight this near a zone not yet entered is fought before stepping in, since
// a capture lowers the weapon.
constexpr float kFightBeforeZone = 18;
// Hunting stops this far from an enemy in sight: near enough to hit, far enough to see it.
constexpr float kHuntStandOff = 10;
// Head shots want a shorter shot: the head is small and the spread the same.
constexpr float kHeadShotStandOff = 6;
// Beyond this the bot runs.
constexpr float kRunBeyond = 6;
// A crate this near is worth a detour for rounds, when no enemy this near is in sight.
constexpr float kTopUpWithin = 30;
constexpr float kQuietBeyond = 40;
// A hit this many seconds ago still counts as being under fire; below this share of its
// hit points the bot is badly hurt.
constexpr float kPressureSeconds = 1;
constexpr float kHideBelow = 0.5f;
// The head is worth aiming at when this share of shots would keep to it.
constexpr float kHeadChance = 0.8f;
// A shot this likely to land is taken at once; a less likely one waits for the spread
// to close, unless it will not close much further.
constexpr float kFireChance = 0.5f;
constexpr float kClosingWorthWaiting = 1.25f;

using engine::FlatDistance;

BotGoal Go(BotGoalKind kind, glm::vec3 destination, float within, const BotView& view) {
  return {kind, destination, within, FlatDistance(destination, view.feet) > kRunBeyond};
}

template <class Points>
const glm::vec3* Nearest(const Points& points, glm::vec3 from) {
  const glm::vec3* best = nullptr;
  float bestDistance = 0;
  for (const glm::vec3& point : points) {
    float distance = FlatDistance(point, from);
    if (best == nullptr || distance < bestDistance) {
      best = &point;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

BotGoal ChooseGoal(const BotView& view, bool wantWeapon) {
  // A blast outranks everything: standing in it fails the mission.
  for (const BotBomb& bomb : view.bombs) {
    float distance = FlatDistance(bomb.position, view.feet);
    if (distance >= bomb.radius + kBlastMargin) continue;
    glm::vec3 away(view.feet.x - bomb.position.x, 0, view.feet.z - bomb.position.z);
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(1, 0, 0);
    glm::vec3 clear = bomb.position + away * (bomb.radius + 2 * kBlastMargin);
    return {BotGoalKind::Flee, clear, kBlastMargin * 0.5f, true};
  }

  bool gunsEmpty = view.firearm && view.roundsInMagazine + view.spareRounds == 0 && !view.otherGunLoaded;
  if (gunsEmpty)
    if (const glm::vec3* ammo = Nearest(view.ammoPickups, view.feet)) return Go(BotGoalKind::FetchAmmo, *ammo, 0.3f, view);
  // Short of rounds for the gun it brought (the one the crates feed), it tops up at a crate
  // near by while nobody is in sight.
  if (view.fedRounds >= 0 && view.fedRounds <= view.fedMagazineSize) {
    const glm::vec3* ammo = Nearest(view.ammoPickups, view.feet);
    bool quiet = std::none_of(view.enemies.begin(), view.enemies.end(), [&](const BotEnemy& enemy) {
      return enemy.distance < kQuietBeyond && Shootable(view, enemy);
    });
    if (ammo != nullptr && FlatDistance(*ammo, view.feet) < kTopUpWithin && quiet) return Go(BotGoalKind::FetchAmmo, *ammo, 0.3f, view);
  }
  if (wantWeapon)
    if (const glm::vec3* weapon = Nearest(view.weaponPickups, view.feet)) return Go(BotGoalKind::FetchWeapon, *weapon, 0.3f, view);

  if (view.zone) {
    const BotZone& zone = *view.zone;
    if (!zone.playerInside) {
      for (const BotEnemy& enemy : view.enemies)
        if (enemy.distance < kFightBeforeZone && Shootable(view, enemy)) return {BotGoalKind::Wait, view.feet, 1, false};
    }
    // Towards the middle, so a stray step does not leave the zone and empty the bar; once
    // inside, only a drift towards the edge moves the bot (something may stand in the
    // middle, a flag pole).
    float within = zone.playerInside ? std::max(zone.halfWidth * 0.6f, 0.5f) : 0.25f;
    return Go(BotGoalKind::Capture, zone.centre, within, view);
  }

  // Holding a flag until the clock runs out needs no kills: the enemies come to it.
  bool hunt = !view.enemies.empty() && (!view.defendPoint || (!view.defendOnly && !view.targetReached()));
  if (hunt) {
    const BotEnemy* nearest = nullptr;
    for (const BotEnemy& enemy : view.enemies)
      if (nearest == nullptr || enemy.distance < nearest->distance) nearest = &enemy;
    // Out of sight it is followed all the way: it may be just round a corner.
    float within = Shootable(view, *nearest) ? (view.headsOnly() ? kHeadShotStandOff : kHuntStandOff) : 0.3f;
    return Go(BotGoalKind::Hunt, nearest->feet, within, view);
  }
  if (view.defendPoint) return Go(BotGoalKind::Defend, *view.defendPoint, 2, view);
  return {BotGoalKind::Wait, view.feet, 1, false};
}

int ChooseTarget(const BotView& view, const engine::GameObject* previous) {
  // The one already aimed at, while it stays in sight.
  if (previous != nullptr) {
    for (size_t i = 0; i < view.enemies.size(); ++i) {
      if (view.enemies[i].object.get() != previous) continue;
      if (Shootable(view, view.enemies[i])) return static_cast<int>(i);
      break;
    }
  }
  // The nearest first, and one that is already shooting back before one that is not.
  // Sight is asked only of those that would beat the best so far: each answer is a ray.
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < view.enemies.size(); ++i) {
    const BotEnemy& enemy = view.enemies[i];
    float score = enemy.distance - (enemy.hunting ? 10.0f : 0.0f);
    if (best >= 0 && !(score < bestScore)) continue;
    if (!Shootable(view, enemy)) continue;
    best = static_cast<int>(i);
    bestScore = score;
  }
  return best;
}

glm::vec3 AimPoint(const BotView& view, const BotEnemy& enemy) {
  bool headWorthIt = view.zoomed && HitChance(view.restingSpread, enemy.distance, kHeadRadius) >= kHeadChance;
  if ((view.headsOnly() || headWorthIt || !view.SeesBody(enemy)) && view.SeesHead(enemy)) return enemy.head;
  return enemy.body;
}

float HitChance(float spreadDegrees, float distance, float radius) {
  float cone = std::max(distance, 0.0f) * std::tan(glm::radians(std::max(spreadDegrees, 0.0f)));
  return cone <= radius ? 1.0f : (radius / cone) * (radius / cone);
}

bool UnderPressure(const BotView& view, float secondsSinceHurt) {
  if (secondsSinceHurt > kPressureSeconds) return false;
  if (view.reloading || (view.maximumHitPoints > 0 && view.hitPoints < kHideBelow * view.maximumHitPoints)) return true;
  int shooting = 0;
  for (const BotEnemy& enemy : view.enemies)
    if (enemy.hunting && (view.SeesBody(enemy) || view.SeesHead(enemy)) && ++shooting >= 2) return true;
  return false;
}

bool WorthFiring(const BotView& view, float distance, float radius) {
  if (HitChance(view.spread, distance, radius) >= kFireChance) return true;
  return HitChance(view.spread, distance, radius) * kClosingWorthWaiting >= HitChance(view.restingSpread, distance, radius);
}

bool Shootable(const BotView& view, const BotEnemy& enemy) {
  return view.headsOnly() ? view.SeesHead(enemy) : view.SeesBody(enemy) || view.SeesHead(enemy);
}

}  // namespace game
