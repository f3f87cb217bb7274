#pragma once
// Rules of the match flow that need no clock: the letter dice, whose turn
// comes next, and who won.
#include <array>
#include <random>
#include <string>

#include "host/slot_table.h"
#include "net/wire.h"

namespace quillax::rules {

inline constexpr int kRounds = 10;
inline constexpr int kThrows = 3;

// The six faces of each of the ten dice, as letters.
extern const std::array<std::array<char, 6>, kDice> kDiceFaces;

// A random face of die `die` (1..10) as a letter code.
int getletter(int die, std::mt19937& rng);

// Letters for rolls 1 to 3 of one turn, every die rolled each time.
std::array<std::array<int, kDice>, kThrows> drawLetterTable(std::mt19937& rng);

// Whether a seat is played by the computer: seat 2 left empty while
// computer players are allowed, or a seat whose player chose to watch.
bool computerPlayed(const SlotTable& slots, int seat, bool computerPlayers);

struct NextSeat {
  int seat = 0;          // 0 when no seat is in use and none is computer-played
  bool newRound = false; // the walk came round to seat 1
};

// The seat after `current` (wrapping from the seat count to 1) that is in
// use or is seat 2 played by the computer. A new round begins whenever the
// walk passes seat 1, so a match whose seat 1 stands empty (a dedicated host
// whose first player left) still comes to an end.
NextSeat nextSeat(const SlotTable& slots, int current, int seatCount, bool computerPlayers);

struct Winner {
  int seat = 1;
  std::string names;
  std::array<wire::SeatResult, kSeatCount> results{};
};

// Adds each seat's bonus to its total and names the winner among the seats
// that took part: the first of them unless a later one has a strictly higher
// total; every other one with the same total is named after it, in seat
// order.
Winner settleMatch(SlotTable& slots);

}  // namespace quillax::rules
