// The saved preferences seen through a layer that keeps every change in memory. The
// autoplay bot plays with the settings and progress as they are saved, and what it earns
// (coins, unlocked missions, a claimed reward) is forgotten when the run ends: watching
// the attract mode, or running the bot's tests, never changes a player's progress.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/MemoryPrefStore.h"
#include "engine/core/PrefStore.h"

namespace app {

class ShadowPrefStore final : public engine::PrefStore {
 public:
  explicit ShadowPrefStore(std::unique_ptr<engine::PrefStore> saved) : saved_(std::move(saved)) {}

  std::int32_t GetInt(std::string_view key) const override;
  float GetFloat(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  /// The key's value comes from the changes made in this run, not the saved store.
  bool Changed(std::string_view key) const { return cleared_ || changed_.find(key) != changed_.end(); }

  std::unique_ptr<engine::PrefStore> saved_;
  engine::MemoryPrefStore changes_;
  std::set<std::string, std::less<>> changed_;  // written or deleted in this run
  bool cleared_ = false;                        // everything deleted in this run
};

}  // namespace app
