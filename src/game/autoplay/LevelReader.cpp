#include "game/autoplay/LevelReader.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/autoplay/BotGoal.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/objectives/BombManager.h"
#include "game/tutorial/TutorialManager.h"
#include "kit/AmmoPickup.h"
#include "kit/Battlefield.h"
#include "kit/BodyPart.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Player.h"
#include "kit/Sight.h"
#include "kit/PlayerInput.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"
#include "kit/WeaponPickup.h"
#include "kit/WeaponSet.h"

namespace game {

namespace {

// Enemies farther than this are not looked for: no weapon of the kit hits beyond it.
constexpr float kSightRange = 120;
// A sight ray goes on this far past the point aimed at, into the part.
constexpr float kBeyondTarget = 0.5f;
// What stops a line of sight between two places: all but "Ignore Raycast", "Characters"
// and "NPCs".
constexpr std::uint32_t kSolidLayers = engine::Physics::kDefaultRaycastLayers & ~((1u << 11) | (1u << 13));

using engine::Flat;

// The middle of a collider's shape in the world.
glm::vec3 ColliderCentre(const engine::Collider& collider) {
  return collider.transform().TransformPoint(collider.center);
}

void ReadEnemy(kit::Enemy& enemy, const engine::Collider* head, const engine::Collider* body, BotView& view) {
  engine::GameObject& object = enemy.gameObject();
  BotEnemy seen;
  seen.object = object;
  seen.feet = object.transform().position();
  seen.distance = glm::length(seen.feet - view.feet);
  // An enemy without parts is shot where a person's would be.
  seen.body = body != nullptr ? ColliderCentre(*body) : seen.feet + glm::vec3(0, 1.1f, 0);
  seen.head = head != nullptr ? ColliderCentre(*head) : seen.feet + glm::vec3(0, 1.6f, 0);
  if (auto* mind = object.GetComponent<kit::EnemyAI>()) {
    kit::EnemyState state = mind->state();
    seen.hunting = state == kit::EnemyState::Chase || state == kit::EnemyState::Attack || state == kit::EnemyState::Alert;
  }
  // Beyond the range nothing is in sight; within it the rays wait until the bot asks.
  if (kit::Sight{kSightRange}.MaySee(view.feet, glm::vec3(0), seen.feet))
    seen.unlooked = BotEnemy::kBodyUnlooked | BotEnemy::kHeadUnlooked;
  view.enemies.push_back(std::move(seen));
}

}  // namespace

bool LevelReader::Sees(const BotEnemy& seen, const glm::vec3& point) const {
  engine::GameObject* object = seen.object.get();
  kit::Enemy* enemy = object != nullptr ? object->GetComponent<kit::Enemy>() : nullptr;
  return enemy != nullptr &&
         kit::Sight::InLine(aimOrigin_, point, engine::Physics::kDefaultRaycastLayers, *enemy, kBeyondTarget);
}

bool LevelReader::Clear(const glm::vec3& from, const glm::vec3& to) const {
  glm::vec3 line = to - from;
  float length = glm::length(line);
  return length < 1e-4f || !engine::Physics::Raycast(from, line / length, length, kSolidLayers);
}

LevelReader::EnemyBody& LevelReader::BodyOf(kit::Enemy& enemy) {
  // A live entry is this enemy's; one left by an enemy gone from the same address is not.
  EnemyBody& known = bodies_[&enemy];
  if (known.enemy.get() == &enemy) return known;
  // The head is the part with a head-shot sound; the body the first other part.
  EnemyBody found{enemy, nullptr, nullptr};
  for (kit::BodyPart* part : enemy.gameObject().GetComponentsInChildren<kit::BodyPart>(true)) {
    auto* collider = part->gameObject().GetComponent<engine::Collider>();
    if (collider == nullptr) continue;
    if (part->isHead() && !found.head) found.head = collider;
    else if (!part->isHead() && !found.body) found.body = collider;
  }
  known = std::move(found);
  return known;
}

// The living enemies: the mission's list, and any other enemy whose mind is awake (a
// follow-on group switched on later).
void LevelReader::ReadEnemies(const GameManager& mission, BotView& view) {
  ++enemyReads_;
  auto consider = [&](engine::GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy()) return;
    auto* enemy = object->GetComponent<kit::Enemy>();
    if (enemy == nullptr || enemy->dead()) return;
    EnemyBody& body = BodyOf(*enemy);
    if (body.readAt == enemyReads_) return;  // listed twice
    body.readAt = enemyReads_;
    ReadEnemy(*enemy, body.head.get(), body.body.get(), view);
  };
  for (const engine::Ref<engine::GameObject>& npc : mission.NPCs) consider(npc.get());
  for (kit::EnemyAI* mind : kit::Battlefield::Of().enemies()) consider(&mind->gameObject());
}

namespace {

// The zone to stand in: the nearest live one (active, with its trigger volume on).
void ReadZone(const std::vector<engine::Ref<FlagManager>>& zones, BotView& view) {
  float best = 1e30f;
  for (const engine::Ref<FlagManager>& ref : zones) {
    FlagManager* zone = ref.get();
    if (zone == nullptr || !zone->isActiveAndEnabled()) continue;
    auto* collider = zone->gameObject().GetComponent<engine::Collider>();
    if (collider == nullptr || !collider->isActiveAndEnabled()) continue;
    BotZone candidate;
    candidate.object = zone->gameObject();
    candidate.centre = ColliderCentre(*collider);
    candidate.centre.y = zone->transform().position().y;
    glm::vec3 scale = zone->transform().lossyScale();
    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider))
      candidate.halfWidth = 0.5f * std::min(std::abs(box->size.x * scale.x), std::abs(box->size.z * scale.z));
    else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider))
      candidate.halfWidth = sphere->radius * std::max(std::abs(scale.x), std::abs(scale.z));
    candidate.kind = zone->kind();
    candidate.playerInside = zone->playerInside();
    float distance = glm::length(Flat(candidate.centre - view.feet));
    if (distance < best) {
      best = distance;
      view.zone = std::move(candidate);
    }
  }
}

// Live bombs that are not themselves a zone to stand in: the bomb a plant zone armed.
void ReadBombs(const std::vector<engine::Ref<BombManager>>& bombs, BotView& view) {
  for (const engine::Ref<BombManager>& ref : bombs) {
    BombManager* bomb = ref.get();
    if (bomb == nullptr || !bomb->isActiveAndEnabled() || bomb->hasDisposed) continue;
    if (bomb->gameObject().GetComponent<FlagManager>() != nullptr) continue;
    view.bombs.push_back({bomb->transform().position(), bomb->Radius, bomb->TimeToExplode});
  }
}

template <class Pickup>
void ReadPickups(const std::vector<engine::Ref<Pickup>>& pickups, std::vector<glm::vec3>& out) {
  for (const engine::Ref<Pickup>& ref : pickups) {
    Pickup* pickup = ref.get();
    if (pickup == nullptr || !pickup->isActiveAndEnabled()) continue;
    auto* collider = pickup->gameObject().template GetComponent<engine::Collider>();
    if (collider != nullptr && collider->isActiveAndEnabled()) out.push_back(pickup->transform().position());
  }
}

void ReadFedGun(const std::vector<engine::Ref<kit::AmmoPickup>>& pickups, BotView& view) {
  for (const engine::Ref<kit::AmmoPickup>& ref : pickups) {
    kit::AmmoPickup* pickup = ref.get();
    kit::Weapon* fed = pickup != nullptr ? pickup->weapon() : nullptr;
    if (fed == nullptr || !fed->carried) continue;
    view.fedRounds = fed->roundsInMagazine + fed->spareRounds;
    view.fedMagazineSize = fed->magazineSize;
    return;
  }
}

template <class T>
std::vector<engine::Ref<T>> Everything() {
  std::vector<engine::Ref<T>> refs;
  for (T* found : engine::Runtime::Current().FindObjectsOfType<T>(true)) refs.emplace_back(found);
  return refs;
}

// What a gun is worth to the bot: the damage a second that a held trigger lands on a body
// at a fighting distance, sights up and still.
constexpr float kFightingDistance = 20;
float Worth(const kit::Weapon& gun) {
  return gun.damage * static_cast<float>(std::max(gun.pellets, 1)) * gun.fireRate *
         HitChance(gun.aimSpread, kFightingDistance, kBodyRadius);
}

void ReadWeapon(const kit::Player& player, BotView& view) {
  view.zoomed = player.zoomed;
  kit::WeaponSet* set = player.weaponSet();
  if (set == nullptr) return;
  view.aimOrigin = set->transform().position();
  view.aimForward = set->transform().forward();
  if (kit::Weapon* weapon = set->current()) {
    view.firearm = weapon->isFirearm();
    view.roundsInMagazine = weapon->roundsInMagazine;
    view.magazineSize = weapon->magazineSize;
    view.spareRounds = weapon->spareRounds;
    view.reloading = weapon->reloading;
    view.spread = weapon->currentSpread();
    view.restingSpread = weapon->restingSpread();
  }
  float best = 0;
  int presses = 0;
  for (int step = 0; step < set->count(); ++step) {
    int i = (std::max(set->currentIndex(), 0) + step) % set->count();
    kit::Weapon* gun = set->weaponAt(i);
    if (gun == nullptr || !gun->carried) continue;
    bool loaded = gun->isFirearm() && gun->roundsInMagazine + gun->spareRounds > 0;
    if (loaded && i != set->currentIndex()) view.otherGunLoaded = true;
    if (loaded && Worth(*gun) > best) {
      best = Worth(*gun);
      view.bestGunPresses = presses;
    }
    ++presses;
  }
}

}  // namespace

void LevelReader::Gather() {
  bodies_.clear();
  zones_ = Everything<FlagManager>();
  bombs_ = Everything<BombManager>();
  ammo_ = Everything<kit::AmmoPickup>();
  weapons_ = Everything<kit::WeaponPickup>();
  tutorial_ = engine::Runtime::Current().FindObjectOfType<TutorialManager>();
  ++scenesGathered_;
}

void LevelReader::Read(BotView& view) {
  // Afresh, but into the same lists: a frame of play allocates nothing once they have grown.
  std::vector<BotEnemy> enemies = std::move(view.enemies);
  std::vector<BotBomb> bombs = std::move(view.bombs);
  std::vector<glm::vec3> ammo = std::move(view.ammoPickups), weapons = std::move(view.weaponPickups);
  view = BotView{};
  view.enemies = std::move(enemies);
  view.bombs = std::move(bombs);
  view.ammoPickups = std::move(ammo);
  view.weaponPickups = std::move(weapons);
  view.enemies.clear();
  view.bombs.clear();
  view.ammoPickups.clear();
  view.weaponPickups.clear();
  GameManager* mission = GameManager::Instance.get();
  kit::Player* player = kit::Battlefield::Of().player();
  if (mission == nullptr || player == nullptr || !mission->setUp() || engine::Time::timeScale() <= 0) return;
  view.playing = true;
  view.feet = player->transform().position();
  view.hitPoints = player->hitPoints;
  view.maximumHitPoints = player->maximumHitPoints;
  view.crouched = player->walker() != nullptr && player->walker()->crouch;
  glm::vec3 facing = Flat(player->transform().forward());
  if (glm::length(facing) > 1e-4f) view.bodyForward = glm::normalize(facing);
  view.aimOrigin = view.feet + glm::vec3(0, 1.6f, 0);
  view.aimForward = view.bodyForward;
  if (auto* input = player->gameObject().GetComponent<kit::PlayerInput>()) {
    // The kit's mouse axes give a tenth of a unit per pixel.
    view.degreesPerPixel = 0.1f * input->mouseSensitivity;
    view.invertLook = input->invertLook;
  }
  ReadWeapon(*player, view);

  view.killed = mission->NPCKilled;
  view.toKill = mission->NPCToKill;
  view.headShots = mission->HeadShots;
  view.autoFire = mission->AutoFire;
  if (LevelManager* level = mission->LevelManagerObj.get()) {
    view.headShotLevel = level->HeadShotLevel;
    view.headShotsNeeded = level->NumberOfHeadshots;
    view.defendOnly = level->DefendFlag && !level->ActivateAnotherObjectAfterFirstFlag;
    if (engine::GameObject* flag = level->FlagToDefend.get(); flag != nullptr && flag->activeInHierarchy())
      view.defendPoint = flag->transform().position();
  }
  const std::vector<engine::GameObject*>& roots = engine::Runtime::Current().activeScene().rootObjects();
  if (!roots.empty() && scene_.get() != roots.front()) {
    scene_ = roots.front();
    Gather();
  }
  aimOrigin_ = view.aimOrigin;
  view.sight = this;
  ReadEnemies(*mission, view);
  ReadZone(zones_, view);
  ReadBombs(bombs_, view);
  ReadPickups(ammo_, view.ammoPickups);
  ReadFedGun(ammo_, view);
  ReadPickups(weapons_, view.weaponPickups);
}

}  // namespace game
