// The overlapping pairs that involve a trigger, and the events that follow from how that
// set changes from one fixed step to the next: enter on the first step of an overlap,
// stay on every later step, exit on the first step without it.
//
// Events reach every enabled component on both colliders' objects, each call guarded.
// They are worked out first and delivered afterwards, and each one is checked again just
// before it goes out, so handlers may disable, deactivate or destroy anything. An object
// already destroyed gets no further events.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Scene;

class TriggerTracker {
 public:
  /// Takes this step's overlaps (pairs in any order, repeats allowed) and delivers
  /// exits, then enters, then stays, each group in the order the colliders were created.
  void Update(const std::vector<std::pair<Collider*, Collider*>>& overlaps);
  /// Forgets the pairs of a collider that leaves the world. When deliverExits is set,
  /// the collider left behind in each pair whose enter went out gets OnTriggerExit at
  /// once; the leaving side gets nothing (its object is going inactive or away).
  void RemoveCollider(const Collider& leaving, bool deliverExits);
  /// Forgets, without events, every pair with a collider in this scene (it is unloading).
  void ForgetScene(const Scene& scene);

  bool Overlapping(const Collider& a, const Collider& b) const;
  size_t pairCount() const { return pairs_.size(); }

 private:
  enum class Event { Enter, Stay, Exit };
  struct Pair {
    std::uint64_t firstId = 0;  // the lower instance id
    std::uint64_t secondId = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool entered = false;  // its enter went out, so it is owed an exit
  };

  static Pair MakePair(Collider& a, Collider& b);
  Pair* Find(std::uint64_t firstId, std::uint64_t secondId);
  bool Contains(std::uint64_t firstId, std::uint64_t secondId) const;
  void DeliverToBoth(Event event, const Pair& pair);
  static void Deliver(Event event, Collider& receiver, Collider& other);

  std::vector<Pair> pairs_;  // sorted by (firstId, secondId)
  // Lists of one Update, kept so that a steady step allocates nothing.
  std::vector<Pair> current_, exits_, enters_, stays_;
};

}  // namespace engine
