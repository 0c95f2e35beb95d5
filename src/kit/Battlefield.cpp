/*
 * Keeps the list of fighters and passes shots and footsteps on to them. It holds plain pointers
 * and owns none of them, so each member must leave before it is destroyed.
 */
#include "kit/Battlefield.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "kit/EnemyAI.h"
#include "kit/ShotEffects.h"

namespace kit {

Battlefield::Battlefield(engine::Runtime&) { enemies_.reserve(64); }

Battlefield& Battlefield::Of() { return engine::Runtime::Current().GetSystem<Battlefield>(); }

void Battlefield::Join(Player& player) { player_ = &player; }

void Battlefield::Leave(Player& player) {
  // If another player has joined since, the old one's leaving must not clear the new one.
  if (player_ == &player) player_ = nullptr;
}

void Battlefield::Join(EnemyAI& enemy) {
  // A second entry would make the enemy hear each sound twice.
  if (std::find(enemies_.begin(), enemies_.end(), &enemy) == enemies_.end()) enemies_.push_back(&enemy);
}

void Battlefield::Leave(EnemyAI& enemy) { std::erase(enemies_, &enemy); }

void Battlefield::ReportPlayerShot(const glm::vec3& position) {
  // Hearing may change states but never the list, so plain iteration is safe.
  for (EnemyAI* enemy : enemies_) enemy->HearShot(position);
}

void Battlefield::ReportPlayerStep(const glm::vec3& position, bool running) {
  for (EnemyAI* enemy : enemies_) enemy->HearStep(position, running);
}

void Battlefield::ReportShot(const ShotTrace& trace) {
  if (effects_ != nullptr) effects_->Show(trace);
}

}  // namespace kit
