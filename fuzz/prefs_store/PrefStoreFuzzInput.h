// One fuzz input for the preference store's file, shared by the libFuzzer target and the
// test that replays saved inputs. The bytes are a prefs.db (and, after a split that the
// first byte chooses, its -wal) in a fresh folder; the store opens on them, takes a write
// and closes; opened again, it must hold that write, whatever the file was, unless it
// said that it cannot save.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace fuzzprefs {

struct Outcome {
  bool saved = false;       // the write was there after reopening
  std::string problem;      // why not, as the store said
  bool sound = true;        // false: the write was lost without a word
};

/// A folder of this process's own, emptied for each input; in memory where the system has
/// a memory file system, since every write of the store waits for the disk.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "prefs-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline Outcome RunPrefStoreFuzzInput(std::string_view data) {
  namespace fs = std::filesystem;
  const fs::path& folder = ScratchFolder();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);
  const std::string path = (folder / "prefs.db").string();
  size_t split = data.empty() ? 0 : (static_cast<unsigned char>(data[0]) * data.size()) / 256;
  if (!data.empty()) data.remove_prefix(1);
  split = std::min(split, data.size());
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(split));
  if (split < data.size()) {
    std::ofstream(path + "-wal", std::ios::binary).write(data.data() + split, static_cast<std::streamsize>(data.size() - split));
  }

  Outcome outcome;
  engine::Logger log;
  log.SetEchoToStderr(false);
  {
    std::unique_ptr<engine::PrefStore> store = engine::OpenSqlitePrefStore(path, log);
    store->GetInt("TotalCash");
    store->SetInt("probe", 7);
    outcome.problem = store->saveProblem();
  }
  std::unique_ptr<engine::PrefStore> reopened = engine::OpenSqlitePrefStore(path, log);
  outcome.saved = reopened->GetInt("probe") == 7;
  outcome.sound = outcome.saved || !outcome.problem.empty();
  return outcome;
}

}  // namespace fuzzprefs
