// The preference store: a flat persistent map from text keys to 32-bit integers or
// 32-bit floats. Reads are served from memory; each write, or each batch of writes, is
// committed before it returns. The runtime owns one (in memory unless given another); the
// SQLite store that keeps progress on disk is engine/prefs/SqlitePrefStore.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, float>;

struct PrefRow {
  std::string key;
  PrefValue value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  /// The integer under key; 0 when the key is missing or holds a float.
  virtual std::int32_t GetInt(std::string_view key) const = 0;
  /// The float under key; 0 when the key is missing or holds an integer.
  virtual float GetFloat(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  /// Each write outside a batch is durable when it returns; one that cannot be saved is
  /// logged, served from memory and saved later when it can. A write replaces whatever
  /// the key held, integer or float.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  /// Keeps every bit, negative zero and infinities included; a NaN is refused with a log
  /// line and the key keeps what it held.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // --- Several keys at once --------------------------------------------------------------
  /// The writes between BeginBatch and the matching EndBatch are committed together when
  /// it returns: after a crash either all of them are saved or none is. Reads see each
  /// write at once. Batches nest; the outermost one commits. (Use PrefBatch.)
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  /// Why changes are not being saved (a write-protected folder, a full disk), in words
  /// for the player; empty while saving works.
  virtual std::string saveProblem() const { return {}; }
};

/// Writes made while one lives go to the store as one commit (see BeginBatch).
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store) : store_(store) { store_.BeginBatch(); }
  ~PrefBatch() { store_.EndBatch(); }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;

 private:
  PrefStore& store_;
};

/// A store that lives only in memory: for tests and for runs that must not touch disk.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

}  // namespace engine
