/*
 * Resets a slot's per-match and per-turn state, names the seats the computer plays when empty, and
 * picks the slot a newly accepted connection gets.
 */
#include "host/slot_table.h"

namespace quillax {

void PlayerSlot::resetForMatch() {
  total = 0;
  justWatching = false;
  tookPart = false;
  playedBy.clear();
  bonus = 0;
  boxes.fill(-1);
  for (auto& w : words) w.clear();
  wordCount = 0;
}

void PlayerSlot::resetForTurn() {
  for (auto& w : words) w.clear();
  wordCount = 0;
  for (auto& d : dice) d.letter = 0;
  potentials.fill({});
  throwNumber = 0;
  chosenThisRound = false;
}

SlotTable::SlotTable() {
  // The names a computer-played seat goes by when nobody sits there.
  slots_[2].defaultName = "Rezu";
  slots_[3].defaultName = "Klock";
  slots_[4].defaultName = "Kling";
}

int chooseNewcomerSlot(const SlotTable& slots, int& handedOut, unsigned held) {
  auto free = [&](int n) { return !slots[n].inUse && !(held & (1u << n)); };
  for (int n = 1; n <= handedOut; ++n)
    if (free(n)) return n;
  // A held slot passed over still counts as handed out. For example, with handedOut 2, slots 1 and
  // 2 in use and slot 3 held, this returns 4 and leaves handedOut at 4.
  while (handedOut < kSlotCount)
    if (free(++handedOut)) return handedOut;
  return kRefuseSlot;
}

}  // namespace quillax
