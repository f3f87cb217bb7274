#pragma once
// Whole matches between computer players with the match clocks driven by
// hand: no sockets, no real time, the same output for the same seed.
#include <array>
#include <string>
#include <vector>

#include "host/skill.h"
#include "host/slot_table.h"

namespace quillax {

struct SelfPlayOptions {
  int matches = 1;
  unsigned seed = 1;
  std::vector<Skill> seats = {Skill::Normal, Skill::Normal};  // seat 1, 2, ...
  int turnSeconds = 60;
  int botSpeedMs = 1100;
};

// One seat's record over a series.
struct SeatSeries {
  Skill skill = kDefaultSkill;
  std::vector<int> totals;   // final total (bonus included) per match
  long long words = 0;       // words accepted over all turns
  long long turns = 0;
  std::array<int, kCategories> zeroBoxes{};  // matches that filled the box with 0
  int wins = 0;              // matches won alone
  int ties = 0;              // matches shared at the top
};

struct SelfPlayResult {
  SelfPlayOptions options;
  std::vector<SeatSeries> seats;
};

// Plays the series. Seat n of the options takes seat n of the match.
SelfPlayResult runSelfPlay(const SelfPlayOptions& options);

// The result as a table, byte for byte the same for the same options.
std::string formatSelfPlay(const SelfPlayResult& result);

// "Normal,Expert" to skills; false on an unknown name or more than four.
bool parseSeatSkills(const std::string& text, std::vector<Skill>& out);

}  // namespace quillax
