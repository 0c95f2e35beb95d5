// What the autoplay bot knows of the level at the start of a frame: where the player
// stands and looks, the weapon's rounds, the living enemies and which of them are in
// sight, the mission's counts, the objective zone that is live, bombs about to blow and
// the pickups lying about. LevelReader fills it in; the bot decides from this alone, so
// its choices can be tested on a made-up view.
//
// Sight is a ray each for an enemy's body and head, and a frame's choices ask about a few
// enemies only (the target, the nearest, those near a zone), so the reader leaves each
// answer to be found when first asked: SeesBody and SeesHead look then, once a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/objectives/FlagManager.h"

namespace engine {
class GameObject;
}

namespace game {

struct BotEnemy;

/// Looks along one line of sight for the bot (the reader's rays).
class BotSight {
 public:
  virtual ~BotSight() = default;
  /// A clear line of sight from the weapons to this point of the enemy.
  virtual bool Sees(const BotEnemy& enemy, const glm::vec3& point) const = 0;
};

struct BotEnemy {
  engine::Ref<engine::GameObject> object;
  glm::vec3 feet{0};
  /// Where a shot at the body or at the head should go.
  glm::vec3 body{0};
  glm::vec3 head{0};
  float distance = 0;
  /// A clear line of sight from the weapons to the body or the head, once looked at
  /// (read them through BotView::SeesBody and SeesHead). A made-up view gives them.
  mutable bool bodyVisible = false;
  mutable bool headVisible = false;
  /// The parts not looked at yet (kBodyUnlooked, kHeadUnlooked).
  mutable std::uint8_t unlooked = 0;
  static constexpr std::uint8_t kBodyUnlooked = 1;
  static constexpr std::uint8_t kHeadUnlooked = 2;
  /// Its mind is chasing or fighting the player.
  bool hunting = false;
};

struct BotZone {
  engine::Ref<engine::GameObject> object;
  glm::vec3 centre{0};
  /// Half the trigger volume's extent on the ground, in metres (the smaller side).
  float halfWidth = 1;
  FlagManager::Kind kind = FlagManager::Kind::Flag;
  bool playerInside = false;
};

/// A live bomb whose blast kills whoever stands within its radius.
struct BotBomb {
  glm::vec3 position{0};
  float radius = 5;
  float secondsLeft = 0;
};

struct BotView {
  // --- The player -------------------------------------------------------------------------------
  /// A level is being played and game time runs.
  bool playing = false;
  glm::vec3 feet{0};
  /// Where shots start and the direction they go.
  glm::vec3 aimOrigin{0};
  glm::vec3 aimForward{0, 0, 1};
  /// The body's facing on the ground (unit length, y = 0).
  glm::vec3 bodyForward{0, 0, 1};
  /// Degrees of turn per pixel of mouse motion.
  float degreesPerPixel = 0.2f;
  /// Mouse motion up looks down.
  bool invertLook = false;
  float hitPoints = 0;
  float maximumHitPoints = 0;
  bool crouched = false;

  // --- The weapon ---------------------------------------------------------------------------------
  bool firearm = false;
  int roundsInMagazine = 0;
  int magazineSize = 0;
  int spareRounds = 0;
  bool reloading = false;
  bool zoomed = false;
  /// Half-angles in degrees of the cone the next shot scatters in (the crosshair's gap),
  /// now and once the bloom of recent shots has faded.
  float spread = 0;
  float restingSpread = 0;
  /// Another carried firearm still has rounds.
  bool otherGunLoaded = false;
  /// Presses of "next weapon" to the loaded gun that fights best at the bot's ranges (0:
  /// the one in hand).
  int bestGunPresses = 0;
  /// The gun that the ammunition lying about feeds (the one the player brought): its
  /// rounds, in the magazine and spare (-1 without such a gun), and its magazine's size.
  int fedRounds = -1;
  int fedMagazineSize = 0;

  // --- The mission --------------------------------------------------------------------------------
  int killed = 0;
  int toKill = 0;
  bool headShotLevel = false;
  int headShots = 0;
  int headShotsNeeded = 0;
  /// Only a kill on the head helps now: a head-shot mission still short of its head shots.
  bool headsOnly() const { return headShotLevel && headShots < headShotsNeeded; }
  bool targetReached() const { return killed >= toKill; }
  /// Auto fire is on (the kit then fires at any part of an enemy in the reticle).
  bool autoFire = false;
  std::vector<BotEnemy> enemies;
  /// Looks at the parts the reader left unlooked; null when every sight is given.
  const BotSight* sight = nullptr;
  bool SeesBody(const BotEnemy& enemy) const { return Look(enemy, BotEnemy::kBodyUnlooked, enemy.bodyVisible, enemy.body); }
  bool SeesHead(const BotEnemy& enemy) const { return Look(enemy, BotEnemy::kHeadUnlooked, enemy.headVisible, enemy.head); }
  std::optional<BotZone> zone;
  std::vector<BotBomb> bombs;
  /// The flag to hold in a defend mission, while it stands.
  std::optional<glm::vec3> defendPoint;
  /// The mission is won by holding that flag until the clock runs out: kills do not end it.
  bool defendOnly = false;
  std::vector<glm::vec3> ammoPickups;
  std::vector<glm::vec3> weaponPickups;

 private:
  bool Look(const BotEnemy& enemy, std::uint8_t part, bool& visible, const glm::vec3& point) const {
    if ((enemy.unlooked & part) != 0 && sight != nullptr) {
      visible = sight->Sees(enemy, point);
      enemy.unlooked = static_cast<std::uint8_t>(enemy.unlooked & ~part);
    }
    return visible;
  }
};

}  // namespace game
