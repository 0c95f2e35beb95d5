/*
 * Turns each step's overlaps into a sorted list without repeats and merges it with the previous
 * step's list to sort pairs into exits, enters and stays. The new list becomes pairs_ before any
 * handler runs, so a removal made from inside a handler edits the current set. Enter and stay
 * deliveries look their pair up there again and drop out when it is gone.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// The sort, the merge and the binary searches all depend on this one order; changing it in one
// place only would break lookups.
template <class P>
bool IdLess(const P& a, const P& b) {
  return std::tie(a.firstId, a.secondId) < std::tie(b.firstId, b.secondId);
}

}  // namespace

TriggerTracker::Pair TriggerTracker::MakePair(Collider& a, Collider& b) {
  // The lower id goes first, so both orders of a pair give the same key: ids 9 and 4 become (4, 9)
  // either way.
  if (b.instanceId() < a.instanceId()) return {b.instanceId(), a.instanceId(), Ref<Collider>(b), Ref<Collider>(a)};
  return {a.instanceId(), b.instanceId(), Ref<Collider>(a), Ref<Collider>(b)};
}

void TriggerTracker::Update(const std::vector<std::pair<Collider*, Collider*>>& overlaps) {
  std::vector<Pair>& current = current_;
  current.clear();
  for (auto [a, b] : overlaps) current.push_back(MakePair(*a, *b));
  std::sort(current.begin(), current.end(), IdLess<Pair>);
  // unique removes only neighbouring repeats, so it has to follow the sort.
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Pair& a, const Pair& b) { return a.firstId == b.firstId && a.secondId == b.secondId; }),
                current.end());

  exits_.clear();
  enters_.clear();
  stays_.clear();
  auto old = pairs_.begin();
  auto now = current.begin();
  // Walks both sorted lists at once. With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), it
  // records an exit for (1,2), a stay for (3,4) and an enter for (5,6).
  while (old != pairs_.end() || now != current.end()) {
    if (now == current.end() || (old != pairs_.end() && IdLess(*old, *now))) {
      exits_.push_back(*old++);
    } else if (old == pairs_.end() || IdLess(*now, *old)) {
      enters_.push_back(*now++);
    } else {
      // The new pair starts with entered false, so the flag is carried over; otherwise its later
      // exit would be withheld.
      now->entered = old->entered;
      stays_.push_back(*now++);
      ++old;
    }
  }
  // The old pairs' storage becomes next step's scratch.
  pairs_.swap(current);

  // Exits first: a player stepping from one zone into the next leaves the first before
  // entering the second, so shared state ends up with the zone it is in.
  for (const Pair& pair : exits_) DeliverToBoth(Event::Exit, pair);
  for (const Pair& pair : enters_) DeliverToBoth(Event::Enter, pair);
  for (const Pair& pair : stays_) DeliverToBoth(Event::Stay, pair);
}

void TriggerTracker::DeliverToBoth(Event event, const Pair& pair) {
  // An earlier handler may have ended this overlap (and sent its exit) or freed a side.
  auto stillDue = [&] {
    // An exit's pair has already left pairs_, so only its two references are tested.
    return pair.first && pair.second && (event == Event::Exit || Contains(pair.firstId, pair.secondId));
  };
  // An overlap whose enter was never sent ends silently, so no handler hears an exit without an
  // enter before it.
  if (!stillDue() || (event == Event::Exit && !pair.entered)) return;
  // The flag is set on the entry in pairs_, since the pair passed in is a copy from enters_. It is
  // set before the handlers run, so a collider removed by one of them still counts as entered.
  // Find cannot return null here, because stillDue has just found the pair.
  if (event == Event::Enter) Find(pair.firstId, pair.secondId)->entered = true;
  Deliver(event, *pair.first, *pair.second);
  // The first side's handlers may have removed the pair or freed a collider, so the second side is
  // checked anew.
  if (!stillDue()) return;
  Deliver(event, *pair.second, *pair.first);
}

void TriggerTracker::Deliver(Event event, Collider& receiver, Collider& other) {
  GameObject& object = receiver.gameObject();
  Runtime& runtime = object.runtime();
  // Indexing, from 1 (the transform): a handler may add components.
  for (size_t i = 1; i < object.componentCount(); ++i) {
    // Tested before every component, because the previous handler may have deactivated or
    // destroyed the object.
    if (object.destroyed() || !object.activeInHierarchy()) return;
    Component& component = object.componentAt(i);
    if (!component.isActiveAndEnabled()) continue;
    switch (event) {
      case Event::Enter: runtime.Guard(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); }); break;
      case Event::Stay: runtime.Guard(component, "OnTriggerStay", [&] { component.OnTriggerStay(other); }); break;
      case Event::Exit: runtime.Guard(component, "OnTriggerExit", [&] { component.OnTriggerExit(other); }); break;
    }
  }
}

void TriggerTracker::RemoveCollider(const Collider& leaving, bool deliverExits) {
  std::uint64_t id = leaving.instanceId();
  std::vector<Ref<Collider>> survivors;
  // Survivors are only collected here and notified after the erase, as a handler that changed
  // pairs_ during it would upset the iteration.
  std::erase_if(pairs_, [&](const Pair& pair) {
    if (pair.firstId != id && pair.secondId != id) return false;
    if (pair.entered) survivors.push_back(pair.firstId == id ? pair.second : pair.first);
    return true;
  });
  if (!deliverExits) return;
  // The leaving collider still exists while its OnDisable runs, which is where this is called.
  Ref<Collider> leavingRef(const_cast<Collider*>(&leaving));
  for (const Ref<Collider>& survivor : survivors) {
    // Both references are tested each time, since an earlier survivor's handler may have freed
    // either collider.
    if (survivor && leavingRef) Deliver(Event::Exit, *survivor, *leavingRef);
  }
}

void TriggerTracker::ForgetScene(const Scene& scene) {
  // A reference to a freed collider counts as in the scene, so stale pairs are dropped as well.
  auto inScene = [&](const Ref<Collider>& collider) { return !collider || collider->gameObject().scene() == &scene; };
  std::erase_if(pairs_, [&](const Pair& pair) { return inScene(pair.first) || inScene(pair.second); });
}

TriggerTracker::Pair* TriggerTracker::Find(std::uint64_t firstId, std::uint64_t secondId) {
  // The references can stay empty because the order compares ids only.
  Pair key{firstId, secondId, {}, {}};
  auto found = std::lower_bound(pairs_.begin(), pairs_.end(), key, IdLess<Pair>);
  return found != pairs_.end() && found->firstId == firstId && found->secondId == secondId ? &*found : nullptr;
}

bool TriggerTracker::Contains(std::uint64_t firstId, std::uint64_t secondId) const {
  Pair key{firstId, secondId, {}, {}};
  return std::binary_search(pairs_.begin(), pairs_.end(), key, IdLess<Pair>);
}

bool TriggerTracker::Overlapping(const Collider& a, const Collider& b) const {
  auto [low, high] = std::minmax(a.instanceId(), b.instanceId());
  return Contains(low, high);
}

}  // namespace engine
