/*
 * Resolves each setting through three layers: this run's override, then the saved value, then the
 * default. Set, Reset, Override and Parse compare the effective value before and after their edit,
 * and listeners are called only when it differs. Set and Reset also write the file, from the saved
 * layer alone. Settings must be defined before Load, because Parse leaves out keys it cannot find.
 */
#include "engine/prefs/SettingsStore.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"
#include "engine/core/Runtime.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

using nlohmann::json;

// Far more than any settings file needs; a bigger one is refused rather than read.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// %g drops trailing zeros, so 60 prints as "60", and keeps six significant digits, so 1234567
// prints as "1.23457e+06".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// --- Definitions ------------------------------------------------------------------------------------------

std::string SettingDefinition::Expected() const {
  switch (kind) {
    case Kind::Bool: return "true or false";
    case Kind::Int: return "a whole number from " + Number(min) + " to " + Number(max);
    case Kind::Float: return "a number from " + Number(min) + " to " + Number(max);
    case Kind::Choice: {
      std::string list;
      // dump() puts each choice in quotes, so low, medium and high read as: one of "low", "medium"
      // or "high".
      for (size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + json(choices[i]).dump();
      return "one of " + list;
    }
    case Kind::Object: break;
  }
  return "an object";
}

// In the switch, a value that fits returns nullopt at once; a break means it does not fit and
// leads to the Expected() text at the end.
std::optional<std::string> SettingDefinition::Check(const json& value) const {
  switch (kind) {
    case Kind::Bool:
      if (value.is_boolean()) return std::nullopt;
      break;
    case Kind::Int:
    case Kind::Float: {
      if (!value.is_number()) break;
      double number = value.get<double>();
      // A whole number may be spelled as a float: 60.0 passes for an Int and 60.5 does not.
      bool whole = kind == Kind::Float || value.is_number_integer() || number == std::floor(number);
      if (std::isfinite(number) && number >= min && number <= max && whole) return std::nullopt;
      break;
    }
    case Kind::Choice:
      if (value.is_string())
        for (const std::string& choice : choices)
          if (value.get_ref<const std::string&>() == choice) return std::nullopt;
      break;
    case Kind::Object:
      // With no check function, every value is accepted.
      return check ? check(value) : std::nullopt;
  }
  return Expected();
}

// --- Keys and values ------------------------------------------------------------------------------

SettingsStore& SettingsStore::Current() { return Runtime::Current().GetSystem<SettingsStore>(); }

void SettingsStore::Define(SettingDefinition definition) {
  assert(Find(definition.key) == nullptr && "a setting is defined once");
  assert(!definition.Check(definition.defaultValue) && "a setting's default fits it");
  // Whole numbers are kept as integers, so a file that gives 60.0 still reads as an int.
  definitions_.push_back(std::move(definition));
}

// The pointer leads into definitions_, so a later Define may invalidate it when the vector grows.
const SettingDefinition* SettingsStore::Find(std::string_view key) const {
  for (const SettingDefinition& definition : definitions_)
    if (definition.key == key) return &definition;
  return nullptr;
}

const SettingDefinition& SettingsStore::Require(std::string_view key) const {
  const SettingDefinition* definition = Find(key);
  assert(definition != nullptr && "a setting is defined before it is used");
  // Reached where asserts are compiled out: an undefined key then throws instead of dereferencing
  // null.
  if (definition == nullptr) throw std::out_of_range("no setting \"" + std::string(key) + "\" is defined");
  return *definition;
}

// Returns a reference into one of the maps or the definition. Copy it if it must outlive the next
// Set, Reset or Override of that key.
const json& SettingsStore::Get(std::string_view key) const {
  const SettingDefinition& definition = Require(key);
  if (auto found = overrides_.find(key); found != overrides_.end()) return found->second;
  if (auto found = saved_.find(key); found != saved_.end()) return found->second;
  return definition.defaultValue;
}

namespace {
// Numbers as their kind reads them: a whole-number setting holds an integer.
json Normalised(const SettingDefinition& definition, const json& value) {
  // Expects a value that has passed Check, since get<double> throws on anything that is not a
  // number or boolean. A 60.0 becomes the integer 60 and is written back that way.
  if (definition.kind == SettingDefinition::Kind::Int) return json(static_cast<int>(std::lround(value.get<double>())));
  if (definition.kind == SettingDefinition::Kind::Float) return json(value.get<double>());
  return value;
}
}  // namespace

bool SettingsStore::Set(std::string_view key, const json& value, std::string* expected) {
  const SettingDefinition& definition = Require(key);
  if (std::optional<std::string> wrong = definition.Check(value)) {
    if (expected != nullptr) *expected = *wrong;
    return false;
  }
  // Has to be a copy, because the lines below change the maps that Get refers into.
  json before = Get(key);
  saved_[definition.key] = Normalised(definition, value);
  // Left in place, this run's value would go on hiding the new one. With 70 saved and 90
  // overriding, setting 80 moves the effective value from 90 to 80 and listeners are told.
  overrides_.erase(definition.key);
  // Runs even when the value is unchanged, and before the listeners. A failed write shows only in
  // writeError(); the new value stays in memory and Set still returns true.
  Write();
  if (Get(key) != before) Changed(definition.key);
  return true;
}

void SettingsStore::Reset(std::string_view key) {
  const SettingDefinition& definition = Require(key);
  json before = Get(key);
  // Erasing the entry, rather than saving the default, keeps the key out of the file, so a later
  // change of the default takes effect.
  saved_.erase(definition.key);
  overrides_.erase(definition.key);
  Write();
  if (Get(key) != before) Changed(definition.key);
}

bool SettingsStore::Override(std::string_view key, const json& value, std::string* expected) {
  const SettingDefinition& definition = Require(key);
  if (std::optional<std::string> wrong = definition.Check(value)) {
    if (expected != nullptr) *expected = *wrong;
    return false;
  }
  json before = Get(key);
  // Only overrides_ is touched, so a later write for another key still saves this key's old value.
  overrides_[definition.key] = Normalised(definition, value);
  if (Get(key) != before) Changed(definition.key);
  return true;
}

// --- The file -------------------------------------------------------------------------------------

void SettingsStore::Load(const std::string& path) {
  // Remembered before reading, so a missing file is created by the first Set or Reset.
  path_ = path;
  FileRead file = ReadFileAtMost(path, kMaxFileBytes);
  if (file.result == FileRead::Result::Missing) return;
  if (!file.ok()) {
    problems_.push_back(path + " " + file.error + "; using the default settings");
    // Only a file too big to be ours is kept aside; a folder or a device is left alone.
    keepUnreadable_ = std::filesystem::is_regular_file(path);
    return;
  }
  Parse(file.text, path);
}

void SettingsStore::Parse(std::string_view text, const std::string& fileName) {
  std::shared_ptr<const JsonDocument> document;
  try {
    document = JsonDocument::Parse(fileName, text);
  } catch (const SceneLoadError& fault) {
    problems_.push_back(std::string(fault.what()) + "; using the default settings");
    keepUnreadable_ = true;
    return;
  }
  if (!document->root.is_object()) {
    problems_.push_back(fileName + ": expected an object of settings, found " + DescribeJsonValue(document->root) +
                        "; using the default settings");
    keepUnreadable_ = true;
    return;
  }
  // Each key is judged alone: a bad one adds a problem line and the rest still load.
  for (const auto& [key, value] : document->root.items()) {
    const SettingDefinition* definition = Find(key);
    if (definition == nullptr) {
      problems_.push_back(fileName + ": unknown setting " + DescribeJsonValue(json(key)) + "; it is left out");
      continue;
    }
    if (std::optional<std::string> wrong = definition->Check(value)) {
      problems_.push_back(fileName + ": /" + key + ": expected " + *wrong + ", found " + DescribeJsonValue(value) +
                          "; keeping the default");
      continue;
    }
    // If the key is overridden, the override hides the loaded value, both readings match and
    // listeners stay quiet.
    json before = Get(key);
    saved_[definition->key] = Normalised(*definition, value);
    if (Get(key) != before) Changed(definition->key);
  }
}

json SettingsStore::Effective() const {
  json all = json::object();
  for (const SettingDefinition& definition : definitions_) all[definition.key] = Get(definition.key);
  return all;
}

json SettingsStore::Saved() const {
  json saved = json::object();
  for (const SettingDefinition& definition : definitions_)
    if (auto found = saved_.find(definition.key); found != saved_.end()) saved[definition.key] = found->second;
  return saved;
}

void SettingsStore::Write() {
  // Until Load has given a path, settings live in memory only.
  if (path_.empty()) return;
  namespace fs = std::filesystem;
  std::error_code error;
  // Must come before the final rename, which would replace the file to be kept. Clearing the flag
  // stops later writes from moving the store's own file aside.
  if (keepUnreadable_) {
    fs::rename(path_, path_ + ".unreadable", error);
    keepUnreadable_ = false;
  }
  // A whole new file, then a rename over the old one: a crash mid-write leaves one or the other.
  std::string temporary = path_ + ".new";
  std::string text = Saved().dump(2) + "\n";
  {
    // The inner block closes the stream before the rename, and the flush brings out write errors
    // in time for the test below.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      // Returning here leaves the existing file unreplaced and the written handler uncalled.
      writeError_ = "cannot write " + temporary;
      return;
    }
  }
  fs::rename(temporary, path_, error);
  // A successful replacement clears any earlier error, and only then does the written handler get
  // the text.
  writeError_ = error ? "cannot replace " + path_ + ": " + error.message() : "";
  if (!error && written_) written_(text);
}

// --- Changes ------------------------------------------------------------------------------------

int SettingsStore::AddListener(Listener listener) {
  listeners_[nextListener_] = std::move(listener);
  // Ids count up from 1 and are not handed out again after a removal.
  return nextListener_++;
}

void SettingsStore::RemoveListener(int id) { listeners_.erase(id); }

void SettingsStore::Changed(const std::string& key) {
  // A copy: a listener may add or remove listeners.
  std::map<int, Listener> listeners = listeners_;
  // Listeners run in the order they were added. One removed by an earlier listener is skipped, and
  // one added meanwhile waits for the next change.
  for (auto& [id, listener] : listeners)
    if (listeners_.contains(id)) listener(key);
}

}  // namespace engine
