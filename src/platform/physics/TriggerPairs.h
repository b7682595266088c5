#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace esc {

// Which colliders touch which triggers, from one step to the next, so that each entry and each
// exit is told once. An entry is told to the trigger's side first, then to the other side; an
// exit goes to the sides that heard the entry, so that no side hears an exit without an entry.
class TriggerPairs {
public:
  struct Pair {
    ObjectId trigger;
    ObjectId other;
    // Two triggers touching each other are one pair, whichever found the other.
    friend bool operator==(const Pair& a, const Pair& b) {
      return (a.trigger == b.trigger && a.other == b.other) || (a.trigger == b.other && a.other == b.trigger);
    }
  };
  struct Leaving {
    Pair pair;
    int sidesTold;  // 0, 1 (the trigger's side) or 2
  };

  // Takes the pairs touching now. `left` gets those that no longer touch; `entered` the new
  // ones, whose sides are then told one by one.
  void update(const std::vector<Pair>& touching, std::vector<Pair>& entered, std::vector<Leaving>& left);
  // Records that one more side of an entered pair is being told; false when the pair is gone
  // meanwhile and nothing more may be told.
  bool tellNextSide(const Pair& pair);
  // Drops every pair of a collider that leaves the world.
  void forget(ObjectId collider, std::vector<Leaving>& left);

private:
  struct Entry {
    Pair pair;
    int sidesTold = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace esc
