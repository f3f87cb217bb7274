#pragma once
// The client match state: the values the game parts of the main window share
// (session, rack, clock and cards, results, chat). One per program, owned by
// the main window; every part holds a reference.
#include <array>
#include <string>

namespace quillax {

// The action keys a new player starts with, as virtual-key codes: roll 6,
// shuffle space, submit Enter, clear 1, toggle chat Tab.
inline constexpr std::array<int, 5> kDefaultActionKeys{54, 32, 13, 49, 9};

// The built-in rack layouts: every die's spot as {top, left} in rack
// coordinates. A die the player never placed lies where layout 1 has it.
inline constexpr int kBuiltInLayouts = 7;
inline constexpr int kLayoutTable[kBuiltInLayouts][10][2] = {
    {{34, 60}, {98, 74}, {18, 208}, {90, 254}, {18, 156}, {138, 218}, {22, 282}, {74, 198}, {72, 128}, {120, 160}},
    {{68, 310}, {100, 28}, {68, 186}, {92, 256}, {12, 126}, {20, 236}, {140, 378}, {44, 80}, {138, 114}, {146, 194}},
    {{60, 270}, {28, 20}, {100, 194}, {140, 288}, {44, 126}, {12, 212}, {148, 362}, {84, 72}, {138, 34}, {146, 130}},
    {{116, 126}, {148, 60}, {28, 18}, {140, 288}, {148, 190}, {28, 132}, {84, 298}, {84, 72}, {26, 242}, {74, 186}},
    {{140, 334}, {100, 284}, {28, 258}, {20, 192}, {140, 206}, {124, 132}, {36, 130}, {76, 80}, {34, 58}, {130, 82}},
    {{12, 190}, {36, 244}, {36, 122}, {84, 288}, {84, 102}, {76, 180}, {140, 122}, {140, 192}, {58, 50}, {130, 250}},
    {{140, 134}, {116, 76}, {140, 202}, {60, 64}, {76, 270}, {76, 180}, {36, 226}, {28, 152}, {130, 282}, {74, 122}},
};

// One coordinate (0 top, 1 left) of every die in layout 1.
constexpr std::array<int, 10> layoutOneSpots(int coordinate) {
  std::array<int, 10> spots{};
  for (std::size_t d = 0; d < spots.size(); ++d) spots[d] = kLayoutTable[0][d][coordinate];
  return spots;
}

struct ClientState {
  std::string ownName;      // "You" in a solo game
  std::string hostAddress;  // "127.0.0.1" when this copy hosts
  int ownSlot = 0;          // 1..4 a seat, 5..9 a spectator; 0 before login
  bool loggedIn = false;    // set once the host gives us a slot; never cleared
  bool hosting = false;     // this copy runs the host
  int seatCount = 4;        // slots above this are spectators
  int activeSeat = 0;       // whose turn runs on this screen; 0 between turns
  int nextSeat = 0;         // the seat named by the last turn announcement
  std::string computerPlayers;  // "1" when the match has computer players
  bool simultaneous = false;
  bool matchRunning = false;  // from the match start until its result
  bool bonusSound = false;  // the next score update stays silent
  // Roll, shuffle, submit, clear, toggle chat; -1 for none.
  std::array<int, 5> actionKeys = kDefaultActionKeys;
  // The player's own arrangement of the loose dice (rack coordinates, die 1
  // to 10), kept in the settings file; a die never saved keeps its spot in
  // built-in layout 1.
  std::array<int, 10> customTop = layoutOneSpots(0);
  std::array<int, 10> customLeft = layoutOneSpots(1);
  bool useCustomLayout = false;  // rolls deal onto the custom layout
  int turnSound = 0;             // the own turn's sound: 0 "turn", 1 "turnnew"

  bool isSeat(int slot) const { return slot >= 1 && slot <= seatCount; }
  // Whether this copy runs the match: it runs the host, or it holds slot 1
  // of a host elsewhere (the dedicated host takes its orders from slot 1).
  bool runsMatch() const { return hosting || (loggedIn && ownSlot == 1); }
};

}  // namespace quillax
