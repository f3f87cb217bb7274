// TServer's match start, and the turn flow's entry points. The turn and
// round flow (turn start, the five timer phases, rolls, letter relays,
// category choice), word checking and the computer players are not built
// yet: the functions marked STUB below are where they go. Everything they
// need is already kept in the slot table and HostState.
#include "host/tserver.h"

namespace quillax {

void TServer::startgame(int sender, std::string_view rest) {
  // Only the host player starts (or restarts) a match; from anyone else a
  // start would throw every seat's score card away.
  if (sender != 1) return;
  wire::FieldReader reader(rest);
  std::string starter(reader.field());
  std::string seconds(reader.field());
  std::string computerPlayers(reader.field());
  std::string simultaneous(reader.field());

  state_.matchRunning = true;
  state_.simultaneous = simultaneous == "1";
  state_.turnSeconds = wire::parseInt(seconds).value_or(kDefaultTurnSeconds);
  state_.computerPlayers = computerPlayers != "0";
  state_.computerPlayersText = computerPlayers;
  sendToAll(wire::startgame(starter, seconds, computerPlayers, simultaneous));
  for (int seat = 1; seat <= kSeatCount; ++seat) slots_[seat].resetForMatch();
  state_.round = 0;
  state_.chooser = 0;
  state_.currentPlayer = 0;
  findplayer();
}

// STUB: turn start.
void TServer::findplayer() {}

// STUB: what each timer phase does when its countdown runs out.
void TServer::phaseRanOut(int /*phase*/) {}

// STUB: one step of the computer players.
void TServer::computertimerTimer() { computertimer_.stop(); }

// STUB: the turn flow's request handlers ignore every request for now.
void TServer::throw_(int, std::string_view) {}
void TServer::clickletter(int, std::string_view) {}
void TServer::unclickletter(int, std::string_view) {}
void TServer::submit(int, std::string_view) {}
void TServer::choosecata(int, std::string_view) {}
void TServer::clearthem(int, std::string_view) {}

}  // namespace quillax
