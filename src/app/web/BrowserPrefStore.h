// The saved preferences in a browser. The page keeps the data folder in memory and copies
// it into its IndexedDB (web/pre.js), which takes a moment, and a tab may close in that
// moment. So every write is also put at once into a write-ahead journal in the page's
// localStorage, which a closed tab keeps; a copy that reaches IndexedDB clears the journal
// up to where it began, and the next visit replays whatever the last copy missed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/PrefStore.h"

namespace engine {
class Logger;
}

namespace app::web {

class BrowserPrefStore final : public engine::PrefStore {
 public:
  /// Replays the journal into the store read back from IndexedDB. log must outlive the store.
  BrowserPrefStore(std::unique_ptr<engine::PrefStore> saved, engine::Logger& log);

  std::int32_t GetInt(std::string_view key) const override { return saved_->GetInt(key); }
  float GetFloat(std::string_view key) const override { return saved_->GetFloat(key); }
  bool HasKey(std::string_view key) const override { return saved_->HasKey(key); }
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginBatch() override { saved_->BeginBatch(); }
  void EndBatch() override { saved_->EndBatch(); }
  std::string saveProblem() const override { return saved_->saveProblem(); }

 private:
  /// Applies one journal record to the saved store; false when it is not one.
  bool Replay(const std::string& record);

  std::unique_ptr<engine::PrefStore> saved_;
  engine::Logger& log_;
};

}  // namespace app::web
