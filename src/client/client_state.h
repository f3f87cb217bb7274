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
  std::array<int, 10> customTop{34, 98, 18, 90, 18, 138, 22, 74, 72, 120};
  std::array<int, 10> customLeft{60, 74, 208, 254, 156, 218, 282, 198, 128, 160};
  bool useCustomLayout = false;  // rolls deal onto the custom layout
  int turnSound = 0;             // the own turn's sound: 0 "turn", 1 "turnnew"

  bool isSeat(int slot) const { return slot >= 1 && slot <= seatCount; }
  // Whether this copy runs the match: it runs the host, or it holds slot 1
  // of a host elsewhere (the dedicated host takes its orders from slot 1).
  bool runsMatch() const { return hosting || (loggedIn && ownSlot == 1); }
};

}  // namespace quillax
