/*
 * Replaces the active scene with one built from a scene file, either at the end of a frame or at
 * once. Load looks the scene up in the build list and leaves a single pending load, which EndFrame
 * drives through reading, building and field reading; LoadNow does the same work within the call.
 * Both end in Finish, the only place that touches the active scene, so a SceneLoadError before it
 * leaves the running scene as it was. The asset folder, the prefab library and the cached build
 * list are shared by all loads.
 */
#include "engine/scene/SceneLoadSystem.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/MemoryAssetFolder.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {
// Shares of the progress bar: reading, building and reading fields take a third each
// of the first 0.9; the last 0.1 is the switch to the new scene.
constexpr float kReadDone = 0.3f;
constexpr float kBuildDone = 0.6f;
constexpr float kFieldsDone = 0.9f;

// An empty total counts as finished: a scene without components goes straight to 0.9 instead of
// dividing by zero.
float Share(size_t done, size_t total) { return total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total); }

// Worded to follow "no scene": index 7 gives: no scene with build index 7.
std::string Describe(const SceneLoadSystem::SceneId& scene) {
  if (const int* index = std::get_if<int>(&scene)) return "with build index " + std::to_string(*index);
  return "\"" + std::get<std::string>(scene) + "\"";
}
}  // namespace

// The state is shared with the AsyncOperation given to the caller, so the outcome can be read
// after this load is gone. The builder is null until the Read step has succeeded.
struct SceneLoadSystem::PendingLoad {
  enum class Step { Read, Build, Fields, Place };
  BuildEntry entry;
  bool async;
  std::shared_ptr<AsyncOperation::State> state;
  Step step = Step::Read;
  std::unique_ptr<SceneBuilder> builder;
};

SceneLoadSystem::SceneLoadSystem(Runtime& runtime)
    : runtime_(runtime), folder_(std::make_unique<DirectoryAssetFolder>("assets")), prefabs_(runtime) {
  // The library gets a plain pointer to the folder, so whoever replaces folder_ must hand over the
  // new one as well.
  prefabs_.SetFolder(folder_.get());
}

// A load in progress holds unattached objects; by now the runtime has freed them, and
// the builder's weak handles see that.
SceneLoadSystem::~SceneLoadSystem() = default;

// --- Assets -----------------------------------------------------------------------------------

void SceneLoadSystem::SetAssetFolder(std::unique_ptr<AssetFolder> folder) {
  // Fail only reports; the reset after it destroys the builder and with it the trees built from
  // the old folder.
  if (pending_) Fail(*pending_, "the asset folder changed");
  pending_.reset();
  folder_ = std::move(folder);
  prefabs_.SetFolder(folder_.get());
  buildList_.reset();
  buildListError_.clear();
  buildListRead_ = false;
}

// Switches to an empty in-memory folder if another kind is in use, which also fails a load in
// progress. The reference holds until the folder is replaced.
MemoryAssetFolder& SceneLoadSystem::memoryAssets() {
  if (auto* memory = dynamic_cast<MemoryAssetFolder*>(folder_.get())) {
    // Files may have been added since the build list was read.
    buildListRead_ = false;
    return *memory;
  }
  SetAssetFolder(std::make_unique<MemoryAssetFolder>());
  return static_cast<MemoryAssetFolder&>(*folder_);
}

// Reads build.json on first use and keeps the result, good or bad: the flag is set before the
// attempt, so a failure is not retried until the flag is cleared. Null means failure, with the
// reason in buildListError_.
const BuildList* SceneLoadSystem::buildList() {
  if (!buildListRead_) {
    buildListRead_ = true;
    buildList_.reset();
    buildListError_.clear();
    std::string error;
    std::optional<std::string> text = folder_->Read("build.json", error);
    try {
      // Thrown only to reach the handler below, so that a missing file is recorded like a faulty
      // one.
      if (!text) throw SceneLoadError(folder_->Describe("build.json"), "", error);
      buildList_ = BuildList::Parse(*JsonDocument::Parse(folder_->Describe("build.json"), *text));
    } catch (const SceneLoadError& fault) {
      buildListError_ = fault.what();
    }
  }
  return buildList_ ? &*buildList_ : nullptr;
}

// --- Loading ----------------------------------------------------------------------------------

AsyncOperation SceneLoadSystem::Load(const SceneId& scene, bool async) {
  auto state = std::make_shared<AsyncOperation::State>();
  const BuildList* list = buildList();
  const BuildEntry* entry = nullptr;
  if (list != nullptr) entry = std::visit([&](const auto& id) { return list->Find(id); }, scene);
  // An unknown scene fails here at once and leaves a load already in progress alone.
  if (entry == nullptr) {
    state->done = state->failed = true;
    state->error = list ? "the build list has no scene " + Describe(scene) + "; it holds " + list->Describe()
                        : "the build list cannot be read: " + buildListError_;
    runtime_.logger().Write(LogLevel::Error, "cannot load scene " + Describe(scene) + ": " + state->error);
    return AsyncOperation(state);
  }
  if (pending_) {
    pending_->state->done = pending_->state->failed = true;
    pending_->state->error = "replaced by a later load of " + entry->name;
    runtime_.logger().Write(LogLevel::Warning, "the load of scene " + pending_->entry.name + " was " + pending_->state->error);
  }
  // The entry is copied because the build list may be read again before the load ends. Assigning
  // also destroys a replaced load's builder, which discards its trees.
  pending_ = std::make_unique<PendingLoad>(PendingLoad{*entry, async, state, PendingLoad::Step::Read, nullptr});
  return AsyncOperation(state);
}

// A synchronous load runs through all steps in this one call. An async load whose objects and
// components each fit one slice reads, builds and reads fields in three calls, and is placed in
// the fourth.
void SceneLoadSystem::EndFrame() {
  if (!pending_) return;
  PendingLoad* load = pending_.get();
  try {
    while (load->step != PendingLoad::Step::Place) {
      Advance(*load);
      if (load->async) return;  // one step per frame
    }
  } catch (const SceneLoadError& error) {
    Fail(*load, error.what());
    pending_.reset();
    return;
  }
  // Taken out first: the old scene's OnDestroy may ask for another load.
  std::unique_ptr<PendingLoad> current = std::move(pending_);
  Finish(*current->builder, current->entry.name, current->entry.index);
  // Set only after Finish, so whoever sees done finds the new scene in place.
  current->state->progress = 1;
  current->state->done = true;
}

void SceneLoadSystem::Advance(PendingLoad& load) {
  // Counts objects in the Build step and components in the Fields step. Without a limit, a
  // synchronous load needs one call per step.
  const size_t budget = load.async ? sliceSize_ : std::numeric_limits<size_t>::max();
  switch (load.step) {
    case PendingLoad::Step::Read: {
      std::string path = load.entry.path();
      std::string error;
      std::optional<std::string> text = folder_->Read(path, error);
      if (!text) throw SceneLoadError(folder_->Describe(path), "", error);
      auto document = SceneFile::Parse(folder_->Describe(path), *text);
      load.builder = std::make_unique<SceneBuilder>(runtime_, std::move(document), SceneBuilder::Kind::Scene, prefabs_);
      load.step = PendingLoad::Step::Build;
      load.state->progress = kReadDone;
      break;
    }
    case PendingLoad::Step::Build: {
      SceneBuilder& builder = *load.builder;
      if (builder.BuildObjects(budget)) load.step = PendingLoad::Step::Fields;
      // With 50 of 200 objects built this gives 0.3 + 0.3 * 0.25 = 0.375.
      load.state->progress = kReadDone + (kBuildDone - kReadDone) * Share(builder.objectsBuilt(), builder.objectCount());
      break;
    }
    case PendingLoad::Step::Fields: {
      SceneBuilder& builder = *load.builder;
      if (builder.ReadFields(budget)) load.step = PendingLoad::Step::Place;
      // The component count is complete only once every object is built, which the order of the
      // steps ensures, so this share cannot fall back.
      load.state->progress =
          kBuildDone + (kFieldsDone - kBuildDone) * Share(builder.fieldBlocksRead(), builder.fieldBlockCount());
      break;
    }
    case PendingLoad::Step::Place: break;
  }
}

// Everything is built before Finish runs; on a fault the builder goes out of scope and discards
// its trees, and the error is both kept in lastError_ and passed on.
void SceneLoadSystem::LoadNow(std::string_view text, std::string label, const std::string& sceneName, int buildIndex) {
  try {
    SceneBuilder builder(runtime_, SceneFile::Parse(std::move(label), text), SceneBuilder::Kind::Scene, prefabs_);
    builder.BuildAll();
    Finish(builder, sceneName, buildIndex);
  } catch (const SceneLoadError& error) {
    lastError_ = error.what();
    throw;
  }
}

// Reports failure through the result and error instead of throwing. An unknown scene or unreadable
// file does not change lastError_; a fault in the file's content does.
bool SceneLoadSystem::LoadNow(const SceneId& scene, std::string& error) {
  const BuildList* list = buildList();
  const BuildEntry* entry = list ? std::visit([&](const auto& id) { return list->Find(id); }, scene) : nullptr;
  if (entry == nullptr) {
    error = list ? "the build list has no scene " + Describe(scene) + "; it holds " + list->Describe()
                 : "the build list cannot be read: " + buildListError_;
    return false;
  }
  std::string readError;
  std::optional<std::string> text = folder_->Read(entry->path(), readError);
  if (!text) {
    error = "cannot read scene " + entry->name + ": " + folder_->Describe(entry->path()) + ": " + readError;
    return false;
  }
  try {
    LoadNow(*text, folder_->Describe(entry->path()), entry->name, entry->index);
  } catch (const SceneLoadError& fault) {
    // The fault's text already starts with the file, so the scene name is not added.
    error = std::string("cannot load scene ") + fault.what();
    return false;
  }
  return true;
}

void SceneLoadSystem::Finish(SceneBuilder& builder, const std::string& sceneName, int buildIndex) {
  std::unordered_map<std::string, Ref<GameObject>> ids;
  // Weak handles are made while every object still exists, so one destroyed later is looked up as
  // null.
  for (const auto& [key, object] : builder.objectsById()) ids.emplace(key, object);
  std::vector<GameObject*> roots = builder.TakeRoots();
  runtime_.ReplaceActiveScene(sceneName, buildIndex);
  // Each root wakes as it is placed, in file order; Start waits for the next start
  // phase, so every object of the scene is awake before any starts.
  for (GameObject* root : roots) runtime_.PlaceDetached(*root);
  runtime_.MarkSceneLoaded();
  // Replaced after the roots have woken: until then FindObjectById still searches the previous
  // scene's ids.
  sceneIds_ = std::move(ids);
  lastError_.clear();
}

// Records the failure for the caller, lastError_ and the log, but leaves pending_ for the caller
// to reset.
void SceneLoadSystem::Fail(PendingLoad& load, const std::string& message) {
  load.state->done = load.state->failed = true;
  load.state->error = message;
  lastError_ = message;
  runtime_.logger().Write(LogLevel::Error, "cannot load scene " + load.entry.name + ": " + message);
}

// Null for an unknown key and for an object since destroyed. Keys are JSON text, so the integer 12
// and the string "12" are different ids.
GameObject* SceneLoadSystem::FindObjectById(const std::string& idKey) const {
  auto found = sceneIds_.find(idKey);
  return found == sceneIds_.end() ? nullptr : found->second.get();
}

}  // namespace engine
