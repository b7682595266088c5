/*
 * Keeps the pairs that touch from step to step and turns each new list into entries and exits. The
 * count kept with each pair tells whoever handles an exit how many sides heard the entry.
 */
#include "platform/physics/TriggerPairs.h"

#include <algorithm>

namespace esc {

void TriggerPairs::update(const std::vector<Pair>& touching, std::vector<Pair>& entered, std::vector<Leaving>& left) {
  auto touches = [&](const Pair& pair) { return std::find(touching.begin(), touching.end(), pair) != touching.end(); };
  std::erase_if(entries_, [&](const Entry& entry) {
    if (touches(entry.pair)) return false;
    left.push_back({entry.pair, entry.sidesTold});
    return true;
  });
  for (const Pair& pair : touching) {
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.pair == pair; });
    if (known) continue;
    // Stored at once, so a pair listed twice in `touching`, even with its ids swapped, enters only
    // once.
    entries_.push_back({pair, 0});
    entered.push_back(pair);
  }
}

bool TriggerPairs::tellNextSide(const Pair& pair) {
  for (Entry& entry : entries_) {
    if (entry.pair == pair) {
      ++entry.sidesTold;
      return true;
    }
  }
  return false;
}

void TriggerPairs::forget(ObjectId collider, std::vector<Leaving>& left) {
  std::erase_if(entries_, [&](const Entry& entry) {
    if (!(entry.pair.trigger == collider) && !(entry.pair.other == collider)) return false;
    left.push_back({entry.pair, entry.sidesTold});
    return true;
  });
}

}  // namespace esc
