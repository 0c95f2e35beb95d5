// The player's settings (controls, graphics, accessibility, the window): typed values by
// key, each described once with its kind, its range or choices and its default, kept in
// one JSON object in a file (<data dir>/settings.json) and written back whenever the
// player changes one. Values given for one run only (the command line's) lie over the
// saved ones until the player sets that key.
//
// A file the store cannot use (unreadable, not JSON, not an object) gives the defaults;
// a key with a wrong value keeps its default; an unknown key is left out. Each is one
// line in problems(), naming the file, the key and what was expected. A file that could
// not be read as JSON is kept beside the new one (settings.json.unreadable) the first
// time the store writes, so a hand edit gone wrong is not lost.
//
// One store per runtime (a system with no frame steps); listeners hear every change of
// an effective value, so the window, the renderer and the level can follow the menu.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/System.h"

namespace engine {

class Runtime;

struct SettingDefinition {
  enum class Kind { Bool, Int, Float, Choice, Object };

  SettingDefinition(std::string key, Kind kind, nlohmann::json defaultValue)
      : key(std::move(key)), kind(kind), defaultValue(std::move(defaultValue)) {}

  std::string key;
  Kind kind = Kind::Bool;
  nlohmann::json defaultValue;
  /// Int and Float: the range, both ends included.
  double min = 0;
  double max = 0;
  /// Choice: the values allowed, as the file spells them.
  std::vector<std::string> choices;
  /// Object: what a value must look like, or nullopt when it does (a table of key
  /// bindings, a layout of on-screen controls).
  std::function<std::optional<std::string>(const nlohmann::json& value)> check;

  /// What a value must be, for messages: "a number from 60 to 100", "true or false".
  std::string Expected() const;
  /// nullopt when value fits; otherwise Expected() (or the object check's own words).
  std::optional<std::string> Check(const nlohmann::json& value) const;
};

class SettingsStore final : public System {
 public:
  explicit SettingsStore(Runtime& runtime) { (void)runtime; }
  /// A store of no runtime, for reading a file alone (a fuzzer, a tool).
  SettingsStore() = default;
  /// The store of the current runtime.
  static SettingsStore& Current();

  // --- What there is ---------------------------------------------------------------------------
  /// Describes a key; defining one twice is a programmer's mistake.
  void Define(SettingDefinition definition);
  const SettingDefinition* Find(std::string_view key) const;
  const std::vector<SettingDefinition>& definitions() const { return definitions_; }

  // --- Values ----------------------------------------------------------------------------------
  /// The effective value: this run's, else the saved one, else the default. An undefined
  /// key is a programmer's mistake.
  const nlohmann::json& Get(std::string_view key) const;
  bool GetBool(std::string_view key) const { return Get(key).get<bool>(); }
  int GetInt(std::string_view key) const { return Get(key).get<int>(); }
  float GetFloat(std::string_view key) const { return Get(key).get<float>(); }
  std::string GetChoice(std::string_view key) const { return Get(key).get<std::string>(); }
  /// True when the key holds this run's value, not the saved one.
  bool IsOverridden(std::string_view key) const { return overrides_.contains(std::string(key)); }

  /// Sets the value for good and writes the file (when there is one). False, with what
  /// was expected, when the value does not fit; nothing changes then.
  bool Set(std::string_view key, const nlohmann::json& value, std::string* expected = nullptr);
  /// Back to the default, for good.
  void Reset(std::string_view key);
  /// A value for this run only (a command-line option): not written, and gone once the
  /// key is Set or Reset.
  bool Override(std::string_view key, const nlohmann::json& value, std::string* expected = nullptr);

  // --- The file ----------------------------------------------------------------------------------
  /// Reads the file at path (a missing file: the defaults) and writes changes back there.
  void Load(const std::string& path);
  /// Reads settings text; fileName names it in problems. Nothing is written.
  void Parse(std::string_view text, const std::string& fileName);
  /// What reading the file found wrong, one line each.
  const std::vector<std::string>& problems() const { return problems_; }
  /// Every key with its effective value, by name: what --print-settings shows.
  nlohmann::json Effective() const;
  /// The values set for good (what the file holds).
  nlohmann::json Saved() const;
  /// The last failure to write the file, or "".
  const std::string& writeError() const { return writeError_; }

  // --- Changes -----------------------------------------------------------------------------------
  using Listener = std::function<void(const std::string& key)>;
  /// Runs after every change of an effective value; returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  /// Runs after each write of the file, with the text written (one handler): the browser
  /// build keeps a copy that outlives a closed tab until the file is in the browser's storage.
  using WrittenHandler = std::function<void(const std::string& text)>;
  void OnWritten(WrittenHandler handler) { written_ = std::move(handler); }

 private:
  const SettingDefinition& Require(std::string_view key) const;
  void Changed(const std::string& key);
  void Write();

  std::vector<SettingDefinition> definitions_;
  std::map<std::string, nlohmann::json, std::less<>> saved_;
  std::map<std::string, nlohmann::json, std::less<>> overrides_;
  std::vector<std::string> problems_;
  std::string path_;
  bool keepUnreadable_ = false;  // the file on disk is not JSON: set it aside before writing
  std::string writeError_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
  WrittenHandler written_;
};

}  // namespace engine
