#pragma once
// The host's whole record of one match: a fixed table of player slots and a
// handful of host-wide values. Plain data; TServer and the turn flow change
// it on the event-loop thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/wire.h"

namespace quillax {

class TSock;

inline constexpr int kSlotCount = 9;   // slot numbers 1..9 are given out
inline constexpr int kSeatCount = 4;   // slots 1..4 play, 5..9 watch
inline constexpr int kCategories = 10;
inline constexpr int kDice = 10;
inline constexpr int kMaxWords = 200;
inline constexpr std::size_t kMinWordLength = 3;  // shorter words are refused

struct Die {
  std::int32_t letter = 0;  // letter code 0..26
  std::int32_t used = 0;    // scratch for one submission
};

struct Potential {
  std::int32_t score = 0;
  std::int32_t qualifying = 0;
};

struct PlayerSlot {
  std::string name;
  bool inUse = false;
  TSock* connection = nullptr;  // owned by Sock1; null when none
  wire::Framer carry;           // bytes after the last terminator
  std::int32_t total = 0;
  bool justWatching = false;
  // Played by the computer from start to end though nobody sits there (a
  // match between computer players only). Kept across matches.
  bool computerSeat = false;
  std::string defaultName;      // "Rezu", "Klock", "Kling" for seats 2..4
  std::array<std::int32_t, kCategories> boxes{};  // -1 while not filled
  std::int32_t bonus = 0;
  std::string pendingWord;      // "+"-led die positions a computer will submit
  std::int32_t throwNumber = 0;
  std::int32_t wordCount = 0;
  std::array<Die, kDice> dice{};
  std::array<Potential, kCategories> potentials{};
  std::array<std::string, kMaxWords> words{};
  bool chosenThisRound = false;
  // The seat was in use or computer-played at some time during this match;
  // only such seats are named among the winners.
  bool tookPart = false;
  // The name the seat was last played under in this match ("Rezu" once the
  // computer took it over), so a player who left is still named a winner.
  std::string playedBy;

  PlayerSlot() { boxes.fill(-1); }
  // A new match: score card, bonus, words, the just-watching flag and the
  // took-part mark start afresh. Name, connection and dice stay.
  void resetForMatch();
  // A new turn: words, dice letters (not their used flags), potentials,
  // throw number and the chosen-this-round flag start afresh.
  void resetForTurn();
};

// Slots indexed 1..9 as on the wire; entry 10 exists only to refuse a tenth
// connection, entry 0 is never used.
class SlotTable {
 public:
  SlotTable();
  PlayerSlot& operator[](int n) { return slots_.at(static_cast<std::size_t>(n)); }
  const PlayerSlot& operator[](int n) const { return slots_.at(static_cast<std::size_t>(n)); }
  static bool isSlot(int n) { return n >= 1 && n <= kSlotCount; }
  static bool isSeat(int n) { return n >= 1 && n <= kSeatCount; }

 private:
  std::array<PlayerSlot, kSlotCount + 2> slots_;
};

// The slot for a connection being accepted: the lowest slot not in use among
// those handed out, else the next one while fewer than nine were handed out
// (growing `handedOut`), else kRefuseSlot. Slots whose bit is set in `held`
// (bit n for slot n) are kept for a returning player and never given.
inline constexpr int kRefuseSlot = kSlotCount + 1;
int chooseNewcomerSlot(const SlotTable& slots, int& handedOut, unsigned held = 0);

// Turn clock phases.
enum TimerPhase : int {
  kPhaseNone = 0,
  kPhaseTurn = 1,       // turn running
  kPhaseWait = 2,       // waiting before the next turn
  kPhaseChoose = 3,     // choosing a category
  kPhaseGetReady = 4,   // getting ready
  kPhaseFinish = 5,     // finishing the round
};

struct HostState {
  bool matchRunning = false;
  int slotsHandedOut = 0;   // highest slot ever given out; never shrinks
  int newcomerSlot = 0;
  int currentPlayer = 0;    // 1 throughout simultaneous play
  int countdown = 0;        // seconds left in the timer phase
  int seatCount = kSeatCount;
  int chooser = 0;
  int turnSeconds = 0;
  int round = 0;
  bool computerPlayers = false;
  std::string computerPlayersText = "0";  // as the starting request had it
  bool simultaneous = false;
  int timerPhase = kPhaseNone;            // timer1's tag
  std::array<std::array<int, kDice>, 3> letterTable{};  // roll r, die d
};

}  // namespace quillax
