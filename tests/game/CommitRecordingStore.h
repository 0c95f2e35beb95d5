// A preference store in memory that records which keys reach the file together: a write
// outside a batch is a commit of its own, a batch one commit of all it wrote. For the
// tests that a purchase, a mission's result or a reward is saved whole or not at all.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MemoryPrefStore.h"

namespace game::testsupport {

class CommitRecordingStore final : public engine::PrefStore {
 public:
  using Commit = std::set<std::string>;

  std::int32_t GetInt(std::string_view key) const override { return memory_.GetInt(key); }
  float GetFloat(std::string_view key) const override { return memory_.GetFloat(key); }
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  void SetInt(std::string_view key, std::int32_t value) override { memory_.SetInt(key, value), Wrote(key); }
  void SetFloat(std::string_view key, float value) override { memory_.SetFloat(key, value), Wrote(key); }
  void DeleteKey(std::string_view key) override { memory_.DeleteKey(key), Wrote(key); }
  void DeleteAll() override { memory_.DeleteAll(), Wrote("*"); }
  void BeginBatch() override { ++depth_; }
  void EndBatch() override {
    if (--depth_ == 0 && !open_.empty()) commits.push_back(std::move(open_)), open_.clear();
  }

  /// The last commit that wrote key; empty when none did.
  Commit CommitOf(std::string_view key) const {
    auto found = std::find_if(commits.rbegin(), commits.rend(), [key](const Commit& c) { return c.contains(std::string(key)); });
    return found == commits.rend() ? Commit{} : *found;
  }

  std::vector<Commit> commits;

 private:
  void Wrote(std::string_view key) {
    open_.emplace(key);
    if (depth_ == 0) commits.push_back(std::move(open_)), open_.clear();
  }

  engine::MemoryPrefStore memory_;
  Commit open_;
  int depth_ = 0;
};

}  // namespace game::testsupport
