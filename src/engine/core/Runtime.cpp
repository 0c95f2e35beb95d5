/*
 * Runs the game: owns the objects, moves the clocks, and calls each component's lifecycle and
 * frame methods in a fixed order. Activation changes pass through SyncActivation, which wakes,
 * enables or disables components; enabled ones wait in pendingStart_ or joining_ until they can
 * enter frameSteps_, the list that the frame loops walk. Components store their own slots in these
 * lists, so a list and its slots must change together. Destroy calls only queue work, and memory
 * is freed in DestructionPhase, on a scene change or at shutdown, so pointers stay valid while
 * component steps run.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

Runtime* Runtime::current_ = nullptr;

namespace {
// A start phase repeats while Start enables components that have not started; a chain
// this long is a component creating components forever.
constexpr int kMaxStartRounds = 10000;
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : prefs_(options.prefs ? std::move(options.prefs) : MakeMemoryPrefStore()),
      random_(options.seed),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      scheduler_(*this),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      keptScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  // Runtimes nest like a stack: the newest is current and its destructor puts the previous one
  // back, so they must be destroyed in reverse order of creation.
  previous_ = current_;
  current_ = this;
}

Runtime::~Runtime() {
  // Objects first, with their OnDisable and OnDestroy, while the systems they talk to
  // still exist.
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    // Systems hear of the unloading while the scene's objects still exist. The loop after it ends
    // because DestroyObjectNow takes each root out of roots_.
    for (auto& system : systems_) system->SceneUnloading(*scene);
    while (!scene->roots_.empty()) DestroyObjectNow(*scene->roots_.back());
  }
  // What is left is unattached trees (a load in progress); free each from its root, so
  // no parent keeps a freed child.
  while (!objects_.empty()) FreeObject(objects_.back()->transform().root().gameObject());
  scheduler_.Clear();
  // The lookup table goes first so that it never points to a freed system, then systems are freed
  // from the back of the list.
  systemsByType_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // Restored last, so that callbacks and destructors run by the teardown above still find this
  // runtime as the current one.
  current_ = previous_;
}

// --- The frame ------------------------------------------------------------------------------

template <class StepFn>
void Runtime::RunFrameStep(const char* name, StepFn step) {
  // Indexing, not iterators: nothing joins during the loop, but leaving nulls a slot.
  for (size_t i = 0; i < frameSteps_.size(); ++i) {
    // A component earlier in the list may have disabled this one during the same step, so the slot
    // and live_ are tested just before the call.
    Component* component = frameSteps_[i];
    if (component != nullptr && component->live_) Guard(*component, name, [&] { step(*component); });
  }
  MergeFrameLists();
}

void Runtime::Step(double frameSeconds) {
  assert(current_ == this && "step the newest runtime");
  frameSeconds = std::max(0.0, frameSeconds);
  time_.frameCount++;
  time_.unscaledDeltaTime = frameSeconds;
  time_.unscaledTime += frameSeconds;
  // Only game time is capped and scaled. With a maximum of 0.25 and a time scale of 0.5, a 2
  // second frame moves game time by 0.125 while unscaledTime gains the full 2.
  time_.deltaTime = std::min(frameSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  StartPhase();

  // The remainder carries over to later frames. With a fixed step of 0.02, a frame of 0.05 runs
  // two steps and leaves 0.01; another 0.05 makes 0.06 and runs three. The epsilon lets a step run
  // that is short only by rounding, and the test for a positive step length prevents an endless
  // loop.
  time_.fixedAccumulator += time_.deltaTime;
  while (time_.fixedDeltaTime > 0 && time_.fixedAccumulator + kTimeEpsilon >= time_.fixedDeltaTime) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    // While this is set, Time::time and Time::deltaTime report the fixed clock, so code called
    // from FixedUpdate or a system's FixedStep needs no separate functions.
    time_.inFixedStep = true;
    RunFrameStep("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(static_cast<float>(time_.fixedDeltaTime));
    MergeFrameLists();
    time_.inFixedStep = false;
  }

  // Run a second time so that components created during the fixed steps get Start before their
  // first Update. Those created in Update or later wait for the next frame's start phase.
  StartPhase();
  RunFrameStep("Update", [](Component& c) { c.Update(); });
  scheduler_.RunDue();
  // A started component that a routine has just enabled joins here and still gets this frame's
  // LateUpdate.
  MergeFrameLists();
  RunFrameStep("LateUpdate", [](Component& c) { c.LateUpdate(); });
  DestructionPhase();

  // Work queued by end-of-frame work waits for the next frame.
  std::vector<std::function<void()>> work;
  work.swap(endOfFrame_);
  for (auto& item : work) item();

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void Runtime::StartPhase() {
  for (int round = 0; !pendingStart_.empty(); ++round) {
    if (round == kMaxStartRounds) {
      Log::Error("start phase: components keep enabling new components; the rest start next frame");
      break;
    }
    // Components enabled by a Start go into the now empty pendingStart_ and are handled in the
    // next round, so the batch being walked never changes size.
    startBatch_.swap(pendingStart_);
    // The slots pointed into the list that was just swapped away. Clearing them lets a component
    // queue again and keeps ForgetQueued from emptying a slot that now belongs to another
    // component.
    for (Component* component : startBatch_)
      if (component != nullptr) component->startSlot_ = -1;
    inStartPhase_ = true;
    for (Component* component : startBatch_) {
      // A component disabled while it waited is dropped here, and Enable queues it again later.
      // One that was disabled and enabled during this batch can also be in the next one, where
      // started_ stops a second Start.
      if (component == nullptr || !component->live_ || component->started_) continue;
      // Set before the call, so that a component which disables and enables itself inside Start
      // goes to joining_ instead of back to pendingStart_.
      component->started_ = true;
      Guard(*component, "Start", [&] { component->Start(); });
      if (component->live_ && component->updateSlot_ < 0) {
        component->updateSlot_ = static_cast<int>(frameSteps_.size());
        frameSteps_.push_back(component);
      }
    }
    inStartPhase_ = false;
    startBatch_.clear();
  }
  MergeFrameLists();
}

// Must run only when no loop is walking frameSteps_, since it moves entries. Closing the holes
// keeps the order: A, null, C becomes A, C, and the slot of C changes from 2 to 1.
void Runtime::MergeFrameLists() {
  if (frameStepsHaveHoles_) {
    size_t kept = 0;
    for (Component* component : frameSteps_) {
      if (component == nullptr) continue;
      component->updateSlot_ = static_cast<int>(kept);
      frameSteps_[kept++] = component;
    }
    frameSteps_.resize(kept);
    frameStepsHaveHoles_ = false;
  }
  for (Component* component : joining_) {
    if (component == nullptr) continue;
    component->joinSlot_ = -1;
    // A component that was disabled again while it waited is left out. One that already got a slot
    // at the end of its Start is not added twice. Newcomers go to the end, so disabling and
    // enabling a component moves it behind the others in the frame order.
    if (component->live_ && component->started_ && component->updateSlot_ < 0) {
      component->updateSlot_ = static_cast<int>(frameSteps_.size());
      frameSteps_.push_back(component);
    }
  }
  joining_.clear();
}

// --- Lifecycle -----------------------------------------------------------------------------

void Runtime::SyncActivation(GameObject& object) {
  Transform* parent = object.transform_->parent();
  // An object outside a scene counts as inactive, which keeps unattached trees asleep, and dying_
  // stops callbacks from reviving a tree that is being destroyed.
  bool active = object.activeSelf_ && object.scene_ != nullptr && !object.dying_ &&
                (parent == nullptr || parent->gameObject().activeInHierarchy_);
  // When this object's state does not change, its children's cannot either, so the walk stops
  // here.
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  // Indexing: a callback may add components. It may also flip the object back, which
  // handles the rest itself.
  for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_ == active; ++i) {
    Component& component = *object.components_[i];
    // Each component gets Awake and then OnEnable before the next one wakes, so an Awake cannot
    // count on later components of the same object having woken.
    if (active) {
      Wake(component);
      Enable(component);
    } else {
      Disable(component);
      // SetEnabled makes no such call: routines are stopped by deactivating the object, not by
      // switching off the component.
      scheduler_.StopAll(component);
    }
  }
  for (size_t i = 0; i < object.transform_->childCount(); ++i)
    SyncActivation(object.transform_->GetChild(i).gameObject());
}

void Runtime::Wake(Component& component) {
  // A disabled component still gets Awake when its object becomes active; only OnEnable waits for
  // enabled_. The activity test matters because an earlier component's callback may have switched
  // the object off.
  if (component.awoken_ || !component.gameObject_->activeInHierarchy_) return;
  component.awoken_ = true;
  Guard(component, "Awake", [&] { component.Awake(); });
}

void Runtime::Enable(Component& component) {
  if (component.live_ || !component.enabled_ || !component.gameObject_->activeInHierarchy_) return;
  component.live_ = true;
  Guard(component, "OnEnable", [&] { component.OnEnable(); });
  // OnEnable may have disabled the component again, in which case it must not be queued.
  if (component.live_) QueueForFrameSteps(component);
}

void Runtime::Disable(Component& component) {
  if (!component.live_) return;
  // Cleared before OnDisable, so a callback that disables the component again does nothing.
  // Entries in pendingStart_ and joining_ may stay, since both are tested against live_ when they
  // are read.
  component.live_ = false;
  RemoveFromFrameSteps(component);
  Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void Runtime::QueueForFrameSteps(Component& component) {
  // A type without frame steps is never queued, so it gets no Start either.
  if (!component.type_->receivesFrameSteps()) return;
  if (!component.started_) {
    if (component.startSlot_ < 0) {
      component.startSlot_ = static_cast<int>(pendingStart_.size());
      pendingStart_.push_back(&component);
    }
  } else if (component.updateSlot_ < 0 && component.joinSlot_ < 0) {
    component.joinSlot_ = static_cast<int>(joining_.size());
    joining_.push_back(&component);
  }
}

void Runtime::RemoveFromFrameSteps(Component& component) {
  if (component.updateSlot_ < 0) return;
  // The slot is emptied rather than erased, because erasing would shift the entries under a
  // running loop and make the stored slots of later components wrong.
  frameSteps_[component.updateSlot_] = nullptr;
  component.updateSlot_ = -1;
  frameStepsHaveHoles_ = true;
}

void Runtime::ForgetQueued(Component& component) {
  // Start batches hold components only while Start runs, and nothing is freed then.
  assert(!inStartPhase_ && "components are freed between steps, never while they start");
  // The queues hold plain pointers, so the entries must be emptied before the component is freed.
  if (component.startSlot_ >= 0) pendingStart_[component.startSlot_] = nullptr;
  if (component.joinSlot_ >= 0) joining_[component.joinSlot_] = nullptr;
  component.startSlot_ = component.joinSlot_ = -1;
}

void Runtime::SetActive(GameObject& object, bool active) {
  // Under an inactive parent only the flag changes; it takes effect when the parent becomes
  // active.
  object.activeSelf_ = active;
  SyncActivation(object);
}

void Runtime::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  if (&component == component.gameObject_->transform_) return;  // a transform is always on
  // On an inactive object the choice is just remembered, and Enable reads it when the object is
  // activated.
  component.enabled_ = enabled;
  if (enabled) {
    Enable(component);
  } else {
    Disable(component);
  }
}

Component* Runtime::Attach(GameObject& object, std::unique_ptr<Component> component, const ComponentType& type) {
  Component* added = component.get();
  // The owner and type must be set before Wake and Enable, which read them, and the component
  // joins the object's list first so that its own Awake can find it there.
  added->gameObject_ = &object;
  added->type_ = &type;
  object.components_.push_back(std::move(component));
  if (object.activeInHierarchy_) {
    Wake(*added);
    Enable(*added);
  }
  return added;
}

// --- Objects --------------------------------------------------------------------------------

GameObject& Runtime::NewObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& ref = *object;
  // The position in objects_ is stored so that FreeObject can remove the object without searching.
  ref.poolIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  auto transform = std::make_unique<Transform>();
  ref.transform_ = transform.get();
  // The transform is the first component. The new object is in no scene and therefore inactive, so
  // nothing wakes here.
  Attach(ref, std::move(transform), ComponentRegistry::Global().Of<Transform>());
  return ref;
}

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
  GameObject& object = NewObject(std::move(name));
  PlaceDetached(object, parent);
  return object;
}

GameObject& Runtime::CreateDetachedObject(std::string name) { return NewObject(std::move(name)); }

void Runtime::PlaceDetached(GameObject& root, Transform* parent, std::optional<glm::vec3> position,
                            std::optional<glm::quat> rotation) {
  assert(root.scene_ == nullptr && root.transform_->parent() == nullptr && "only an unattached root is placed");
  if (parent != nullptr) {
    // Linked without the world-pose bookkeeping of SetParent: the copy keeps its local pose.
    root.transform_->parent_ = parent;
    parent->children_.push_back(root.transform_);
    // If the parent is itself unattached, its scene is null and the copy sleeps until that tree's
    // root is placed.
    SetSceneOfTree(root, parent->gameObject().scene_);
  } else {
    SetSceneOfTree(root, activeScene_.get());
    AddRoot(root);
  }
  // The pose is set after linking, because it is in world space, and before activation, so that
  // Awake and OnEnable see it.
  if (position) root.transform_->SetPosition(*position);
  if (rotation) root.transform_->SetRotation(*rotation);
  SyncActivation(root);
}

// Frees the tree without OnDisable or OnDestroy, which is right because nothing in an unattached
// tree has woken.
void Runtime::DiscardDetached(GameObject& root) {
  assert(root.scene_ == nullptr && "only an unattached tree is discarded");
  root.transform_->DetachFromParent();
  FreeObject(root);
}

void Runtime::SetSceneOfTree(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (size_t i = 0; i < object.transform_->childCount(); ++i)
    SetSceneOfTree(object.transform_->GetChild(i).gameObject(), scene);
}

void Runtime::AddRoot(GameObject& object) {
  if (object.scene_ != nullptr) object.scene_->roots_.push_back(&object);
}

void Runtime::RemoveRoot(GameObject& object) {
  // Both scenes are searched, and an object that is in neither list is simply not found, so
  // callers need not know whether it was a root.
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) std::erase(scene->roots_, &object);
}

void Runtime::OnParentChanged(GameObject& object) {
  Transform* parent = object.transform_->parent();
  // Removed first, so an object that was already a root is not listed twice. An object that loses
  // its parent keeps its scene_ and becomes a root there.
  RemoveRoot(object);
  if (parent != nullptr) {
    SetSceneOfTree(object, parent->gameObject().scene_);
  } else {
    AddRoot(object);
  }
  // Moving an active object under an inactive parent disables it here, and the reverse move wakes
  // it.
  SyncActivation(object);
}

int Runtime::RootSiblingIndex(const GameObject& object) const {
  if (object.scene_ == nullptr) return 0;
  auto& roots = object.scene_->roots_;
  return static_cast<int>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void Runtime::SetRootSiblingIndex(GameObject& object, int index) {
  if (object.scene_ == nullptr) return;
  auto& roots = object.scene_->roots_;
  std::erase(roots, &object);
  // The index counts positions after the object has been taken out. In A, B, C, moving A to 2
  // gives B, C, A, and an index of 9 is clamped to the same place. The object must be a root,
  // since it is inserted whether or not it was listed.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, &object);
}

void Runtime::Destroy(Object& target, float delaySeconds) {
  if (delaySeconds > 0) {
    // The delay runs on game time, so it stands still while the time scale is 0. The life token
    // shows later whether the target was freed in the meantime, and destroyed_ stays unset until
    // the delay is over.
    delayedDestroys_.push_back({&target, target.lifeToken(), time_.time + delaySeconds});
    return;
  }
  if (auto* object = dynamic_cast<GameObject*>(&target)) {
    if (object->destroyed_) return;
    // Marked at once, so a second call in the same frame queues nothing, although the object lives
    // on until the destruction phase.
    object->destroyed_ = true;
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    if (component == component->gameObject_->transform_) {
      Log::Error("Destroy: a Transform cannot be destroyed; destroy its object \"" + component->name() + "\"");
      return;
    }
    if (component->destroyed_) return;
    component->destroyed_ = true;
  }
  destroyQueue_.push_back({&target, target.lifeToken()});
}

void Runtime::DestructionPhase() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    PendingDestroy& pending = delayedDestroys_[i];
    if (pending.alive.expired()) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else if (time_.time + kTimeEpsilon >= pending.due) {
      // The target is copied out first because pending refers to the entry that the next line
      // erases. The index stays put, as the following entry moves into this place.
      Object* target = pending.target;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      Destroy(*target);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    // Destroy calls made by OnDestroy land in the emptied queue and form the next batch, so the
    // batch being walked stays unchanged.
    destroyBatch_.swap(destroyQueue_);
    for (const QueuedDestroy& queued : destroyBatch_) {
      if (queued.alive.expired()) continue;  // freed with a parent earlier in the batch
      if (auto* object = dynamic_cast<GameObject*>(queued.target)) {
        DestroyObjectNow(*object);
      } else {
        DestroyComponentNow(*static_cast<Component*>(queued.target));
      }
    }
    destroyBatch_.clear();
  }
}

void Runtime::DestroyObjectNow(GameObject& object) {
  // Deactivate the whole tree first (OnDisable, routines end), then OnDestroy, then free.
  std::function<void(GameObject&)> markTree = [&](GameObject& node) {
    node.destroyed_ = node.dying_ = true;
    for (size_t i = 0; i < node.transform_->childCount(); ++i) markTree(node.transform_->GetChild(i).gameObject());
  };
  // The whole tree is marked before any callback runs, so a Destroy on one of its nodes does
  // nothing and a SetActive cannot wake it again.
  markTree(object);
  SyncActivation(object);
  std::function<void(GameObject&)> endTree = [&](GameObject& node) {
    for (size_t i = 0; i < node.components_.size(); ++i) EndComponent(*node.components_[i]);
    for (size_t i = 0; i < node.transform_->childCount(); ++i) endTree(node.transform_->GetChild(i).gameObject());
  };
  // OnDestroy runs from the parent down, while the tree is still linked, so callbacks can still
  // reach parents and children.
  endTree(object);
  if (object.transform_->parent() != nullptr) {
    object.transform_->DetachFromParent();
  } else {
    RemoveRoot(object);
  }
  FreeObject(object);
}

void Runtime::EndComponent(Component& component) {
  // Needed when a single component is destroyed, because then no SyncActivation has disabled it.
  // For a whole tree this usually finds nothing left to do.
  Disable(component);
  scheduler_.StopAll(component);
  scheduler_.CancelInvokes(component, nullptr);
  // A component that never woke, for example on an object that was never active, gets no
  // OnDestroy.
  if (component.awoken_) {
    component.awoken_ = false;  // OnDestroy once
    Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
  }
  // OnDestroy may have left timed calls behind.
  scheduler_.StopAll(component);
  scheduler_.CancelInvokes(component, nullptr);
  ForgetQueued(component);
}

void Runtime::DestroyComponentNow(Component& component) {
  EndComponent(component);
  auto& components = component.gameObject_->components_;
  // Erasing the owning pointer frees the component, so the reference must not be used afterwards.
  std::erase_if(components, [&](const auto& entry) { return entry.get() == &component; });
}

void Runtime::FreeObject(GameObject& object) {
  // Children first; each unlinks itself from this object's child list.
  while (object.transform_->childCount() > 0) {
    Transform& child = object.transform_->GetChild(object.transform_->childCount() - 1);
    child.DetachFromParent();
    FreeObject(child.gameObject());
  }
  for (auto& component : object.components_) {
    // Trees freed without EndComponent, such as discarded ones, are cleared from the scheduler and
    // the lists here, before their memory goes.
    scheduler_.StopAll(*component);
    scheduler_.CancelInvokes(*component, nullptr);
    ForgetQueued(*component);
    RemoveFromFrameSteps(*component);
  }
  // Copied before the swap, because the assignment below already frees the object. With A, B, C, D
  // in the pool, freeing B moves D to index 1, updates its poolIndex_ and drops the last slot.
  size_t index = object.poolIndex_;
  if (index != objects_.size() - 1) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->poolIndex_ = index;
  }
  objects_.pop_back();
}

// --- Lookups ---------------------------------------------------------------------------------

GameObject* Runtime::FindInScene(const Scene& scene, std::string_view nameOrPath) const {
  // For "Canvas/Menu/Play", first is "Canvas" and must be the name of a root, while "Menu/Play" is
  // looked up below it. A name without a slash may match at any depth.
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  if (slash == std::string_view::npos) {
    GameObject* found = nullptr;
    std::function<void(GameObject&)> search = [&](GameObject& node) {
      // An inactive object hides its whole subtree. Each parent is tested before its children, so
      // the first match in tree order wins.
      if (found != nullptr || !node.activeInHierarchy_) return;
      if (node.name_ == first) {
        found = &node;
        return;
      }
      for (size_t i = 0; i < node.transform_->childCount(); ++i) search(node.transform_->GetChild(i).gameObject());
    };
    for (GameObject* root : scene.roots_) search(*root);
    return found;
  }
  for (GameObject* root : scene.roots_) {
    if (root->name_ != first) continue;
    Transform* target = root->transform_->Find(rest);
    // If this root has no active match, the search goes on, since several roots may share a name.
    if (target != nullptr && target->gameObject().activeInHierarchy_) return &target->gameObject();
  }
  return nullptr;
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
  if (GameObject* found = FindInScene(*activeScene_, nameOrPath)) return found;
  return FindInScene(*keptScene_, nameOrPath);
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& object) {
        // The walk cannot be stopped early, so later matches are ignored and the first is kept.
        if (found == nullptr && object.CompareTag(tag)) found = &object;
      },
      false);
  return found;
}

void Runtime::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
  std::function<void(GameObject&)> walk = [&](GameObject& node) {
    if (!includeInactive && !node.activeInHierarchy_) return;
    // The visitor may call Destroy, which only queues, but must not free objects at once, as the
    // walk still uses the node. Children that it adds to this node are visited too; new roots in
    // the scene being walked are not.
    visit(node);
    for (size_t i = 0; i < node.transform_->childCount(); ++i) walk(node.transform_->GetChild(i).gameObject());
  };
  for (const Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    // A copy: visit may create or re-parent objects.
    std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* root : roots) walk(*root);
  }
}

// --- Scenes ----------------------------------------------------------------------------------

void Runtime::DontDestroyOnLoad(GameObject& object) {
  if (object.transform_->parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad only keeps root objects; \"" + object.name_ + "\" has a parent");
    return;
  }
  if (object.scene_ == keptScene_.get()) return;
  RemoveRoot(object);
  // Must come between the two calls around it, because AddRoot picks the list from the scene_ set
  // here.
  SetSceneOfTree(object, keptScene_.get());
  AddRoot(object);
}

Scene& Runtime::ReplaceActiveScene(std::string name, int buildIndex) {
  for (auto& system : systems_) system->SceneUnloading(*activeScene_);
  while (!activeScene_->roots_.empty()) DestroyObjectNow(*activeScene_->roots_.back());
  activeScene_->name_ = std::move(name);
  activeScene_->buildIndex_ = buildIndex;
  return *activeScene_;
}

// --- Faults ---------------------------------------------------------------------------------

void Runtime::CallMethod(Component& target, const MethodInfo& method, const MethodArg& argument,
                         std::string_view step) {
  // The method's name is passed as the subject, so that a fault names the method as well as the
  // step.
  Guard(target, step, [&] { method.call(target, argument); }, method.name);
}

void Runtime::LogFault(const Component& component, std::string_view step, std::string_view subject,
                       std::string_view what) {
  // A fault in Update of a Door on "Gate" reads: exception in Door.Update on "Gate": and then the
  // message. A subject, when given, follows the step name after a space.
  std::string line = "exception in " + component.type().name();
  line += '.';
  line += step;
  if (!subject.empty()) {
    line += ' ';
    line += subject;
  }
  line += " on \"";
  line += component.name();
  line += "\": ";
  line += what;
  logger_.Write(LogLevel::Error, line);
}

// --- Facades ---------------------------------------------------------------------------------

void Destroy(Object* target, float delaySeconds) {
  if (target != nullptr) Runtime::Current().Destroy(*target, delaySeconds);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}

float Time::time() {
  const TimeState& t = Runtime::Current().time();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
  const TimeState& t = Runtime::Current().time();
  return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Runtime::Current().time().unscaledDeltaTime); }
// This is the sum of the frame lengths given to Step, so it does not advance within a frame.
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Runtime::Current().time().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Runtime::Current().time().fixedDeltaTime); }
// The lower bound limits the work per frame: 0.1 seconds of game time needs at most about 1000
// fixed steps.
void Time::SetFixedDeltaTime(float seconds) { Runtime::Current().time().fixedDeltaTime = std::max(1e-4f, seconds); }
float Time::maximumDeltaTime() { return static_cast<float>(Runtime::Current().time().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) { Runtime::Current().time().maximumDeltaTime = std::max(0.0f, seconds); }
float Time::timeScale() { return static_cast<float>(Runtime::Current().time().timeScale); }
// A negative scale becomes 0, so game time can stop but never run backwards.
void Time::SetTimeScale(float scale) { Runtime::Current().time().timeScale = std::max(0.0f, scale); }
float Time::timeSinceLevelLoad() {
  const TimeState& t = Runtime::Current().time();
  // Uses the frame clock even inside a fixed step, unlike time().
  return static_cast<float>(t.time - t.sceneLoadTime);
}
std::int64_t Time::frameCount() { return Runtime::Current().time().frameCount; }
bool Time::inFixedTimeStep() { return Runtime::Current().time().inFixedStep; }

}  // namespace engine
