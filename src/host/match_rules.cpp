/*
 * Holds the match rules that need no clock, over a SlotTable indexed by seat from 1.
 * drawLetterTable rolls every die once per throw through getletter, and nextSeat walks the seats
 * in order. settleMatch changes the seats' totals and names the winner.
 */
#include "host/match_rules.h"

namespace quillax::rules {

const std::array<std::array<char, 6>, kDice> kDiceFaces = {{
    {'E', 'I', 'O', 'E', 'U', 'A'},
    {'Q', 'F', 'J', 'W', 'K', 'X'},
    {'D', 'L', 'G', 'B', 'K', 'H'},
    {'N', 'P', 'S', 'C', 'R', 'M'},
    {'V', 'H', 'L', 'D', 'T', 'Y'},
    {'O', 'U', 'E', 'O', 'E', 'I'},
    {'Z', 'R', 'G', 'N', 'C', 'W'},
    {'A', 'P', 'T', 'A', 'I', 'S'},
    {'B', 'N', 'T', 'S', 'L', 'R'},
    {'M', 'T', 'K', 'D', 'E', 'H'},
}};

int getletter(int die, std::mt19937& rng) {
  std::uniform_int_distribution<int> face(0, 5);
  // Subtracting 'A' and adding 1 turns a face letter into the 1 to 26 code that converttonum also
  // produces.
  return kDiceFaces[static_cast<std::size_t>(die - 1)][static_cast<std::size_t>(face(rng))] - 'A' + 1;
}

std::array<std::array<int, kDice>, kThrows> drawLetterTable(std::mt19937& rng) {
  std::array<std::array<int, kDice>, kThrows> table{};
  for (auto& row : table)
    for (int d = 1; d <= kDice; ++d) row[static_cast<std::size_t>(d - 1)] = getletter(d, rng);
  return table;
}

bool computerPlayed(const SlotTable& slots, int seat, bool computerPlayers) {
  const PlayerSlot& s = slots[seat];
  // A seat flagged computerSeat counts as computer-played as well.
  return (seat == 2 && !s.inUse && computerPlayers) || s.justWatching || s.computerSeat;
}

NextSeat nextSeat(const SlotTable& slots, int current, int seatCount, bool computerPlayers) {
  NextSeat next;
  int seat = current;
  // Takes at most seatCount steps, so each seat, the current one last, is looked at once. For
  // current 3 of 4 seats, the walk visits 4, 1 (a new round), 2, then 3.
  for (int step = 0; step < seatCount; ++step) {
    seat = seat >= seatCount ? 1 : seat + 1;
    if (seat == 1) next.newRound = true;
    if (slots[seat].inUse || (seat == 2 && computerPlayers) || slots[seat].computerSeat) {
      next.seat = seat;
      return next;
    }
  }
  // When no seat qualifies, the result is seat 0 with newRound false, even if the walk passed seat
  // 1.
  return {};
}

Winner settleMatch(SlotTable& slots) {
  Winner w;
  w.seat = 0;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    PlayerSlot& s = slots[seat];
    // Bonus is added into total here, so calling this twice for one match would count the bonus
    // twice.
    s.total += s.bonus;
    w.results[static_cast<std::size_t>(seat - 1)] = {seat, s.total, s.bonus};
    // Empty seats keep a card at 0; they must not win or share a tie.
    if (s.tookPart && (w.seat == 0 || s.total > slots[w.seat].total)) w.seat = seat;
  }
  if (w.seat == 0) w.seat = 1;  // nobody played at all
  // The seat's own name comes first, then whoever played it, then the default name.
  auto nameOf = [&](int seat) {
    const PlayerSlot& s = slots[seat];
    if (!s.name.empty()) return s.name;
    return s.playedBy.empty() ? s.defaultName : s.playedBy;
  };
  w.names = nameOf(w.seat);
  for (int seat = 1; seat <= kSeatCount; ++seat)
    if (seat != w.seat && slots[seat].tookPart && slots[seat].total == slots[w.seat].total)
      w.names += " and " + nameOf(seat);
  return w;
}

}  // namespace quillax::rules
