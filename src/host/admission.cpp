// TServer's front door: login, relays, just-watch, removal and the clean-up
// of a closed connection. `sender` is always the slot of the connection the
// request came on; dispatch has already checked the request's own slot field
// against it.
#include <algorithm>
#include <vector>

#include "host/tserver.h"

namespace quillax {

namespace {

// A relayed text cut to `limit` bytes, its colour ("|clBlack" and the like)
// kept. The cut never splits a UTF-8 character.
std::string cutRelayText(std::string_view rest, std::size_t limit) {
  constexpr std::size_t kLongestColour = 16;
  std::string_view text = rest, colour;
  auto bar = rest.rfind('|');
  if (bar != std::string_view::npos && rest.size() - bar <= kLongestColour) {
    text = rest.substr(0, bar);
    colour = rest.substr(bar);
  }
  if (text.size() > limit) {
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  std::string out(text);
  out += colour;
  return out;
}

}  // namespace

void TServer::receivedlogininfo(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.number();  // the sender's own slot
  std::string version(reader.field());
  std::string name = wire::admittedName(reader.rest());
  // A dropped player come back: into its held seat, which it is offered;
  // its login there admits it.
  if (int held = heldSeatFor(name); held != 0 && held != sender) {
    reclaimSeat(sender, held);
    return;
  }
  if (SlotTable::isSeat(sender)) holds_[static_cast<std::size_t>(sender)] = {};
  PlayerSlot& slot = slots_[sender];
  inboxOf(sender).loggedIn = true;
  slot.name = std::move(name);
  slot.inUse = true;

  sendToAll(wire::newplayerinfo(sender, slot.name));
  std::vector<wire::SlotEntry> others;
  for (int n = 1; n <= kSlotCount; ++n)
    if (n != sender && slots_[n].inUse)
      others.push_back({n, slots_[n].name, slots_[n].justWatching});
  if (!others.empty()) sendTo(sender, wire::existingplayers(others));

  // A client of another version stays admitted; both sides are only told.
  if (version != wire::kVersion) {
    sendTo(1, wire::havewrongversion(slot.name));
    sendTo(sender, wire::wrongversion());
  }
  if (state_.matchRunning) {
    noteSeatsTakingPart();
    sendTo(sender, wire::gamestats(gamestatsFor(sender)));
  }
  if (OnAdmitted) OnAdmitted(sender, slot.name);
}

wire::GameStats TServer::gamestatsFor(int newcomer) const {
  wire::GameStats s;
  if (state_.simultaneous)
    s.viewSeat = SlotTable::isSeat(newcomer) ? newcomer : 1;
  else
    s.viewSeat = state_.currentPlayer;
  s.timerPhase = state_.timerPhase;
  s.turnSeconds = state_.turnSeconds;
  s.computerPlayers = state_.computerPlayersText;
  s.simultaneous = state_.simultaneous;
  s.secondsLeft = state_.countdown - 4;
  s.round = state_.round;
  // Before the first turn there is no current player: no throws, no letters.
  if (SlotTable::isSeat(s.viewSeat)) s.throwNumber = slots_[s.viewSeat].throwNumber;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    s.totals[seat - 1] = slots_[seat].total;
    for (int c = 0; c < kCategories; ++c) s.boxes[seat - 1][c] = slots_[seat].boxes[c];
  }
  int lettersOf = state_.simultaneous ? 1 : state_.currentPlayer;
  if (SlotTable::isSeat(lettersOf))
    for (int d = 0; d < kDice; ++d) s.letters[d] = slots_[lettersOf].dice[d].letter;
  return s;
}

void TServer::kickhim(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.number();  // the sender's own slot
  auto target = reader.number();
  if (!target || sender != 1) return;
  // A removed player does not keep the seat.
  if (SlotTable::isSlot(*target)) removed_ |= 1u << *target;
  disconnectsock(*target);
}

void TServer::chat(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.number();
  sendToAll(wire::chatRelay(sender, slots_[sender].name, cutRelayText(reader.rest(), kMaxRelayedText)));
}

void TServer::action(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.number();
  sendToAll(wire::actionRelay(sender, slots_[sender].name, cutRelayText(reader.rest(), kMaxRelayedText)));
}

void TServer::playasound(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.number();
  sendToAll(wire::playasound(sender, cutRelayText(reader.rest(), kMaxRelayedText)));
}

void TServer::justwatch(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  auto target = reader.number();
  if (!target || *target < 1 || *target > state_.seatCount) return;
  // The request names a target but no sender: a player may bench only
  // their own seat; the host player may bench any.
  if (*target != sender && sender != 1) return;
  auto flag = wire::parseInt(reader.rest());
  PlayerSlot& seat = slots_[*target];
  if (flag == 2) {
    seat.justWatching = false;
    sendToAll(wire::justwatching(*target, 2));
  } else if (flag == 1 && state_.matchRunning) {
    seat.justWatching = true;
    noteSeatsTakingPart();
    sendToAll(wire::justwatching(*target, 1));
    // The computer takes over at once when the seat is to play now.
    if (*target == state_.currentPlayer || state_.simultaneous) wakeComputerPlayers();
  }
}

void TServer::connectionClosed(int n) {
  PlayerSlot& slot = slots_[n];
  std::string name = slot.name;
  bool wasInUse = slot.inUse;
  bool removed = removed_ & (1u << n);
  removed_ &= ~(1u << n);
  // A seated player dropped mid-match (not removed) may come back to it.
  // The game's own hosting player never drops from its own host.
  bool mayReturn = SlotTable::isSeat(n) && (n != 1 || dedicated_);
  if (state_.matchRunning && mayReturn && wasInUse && !name.empty() && !removed) holdSeat(n, name);
  if (wasInUse) sendToAllBut(n, wire::playerdisconnected(n, name));
  slot.inUse = false;
  slot.name.clear();
  slot.justWatching = false;
  slot.carry.clear();
  // The connection's unread requests go with it: a slot number is reused,
  // and they must not be carried out for the slot's next owner.
  dropQueuedFrom(n);
  if (slot.connection) slot.connection->deleteLater();
  slot.connection = nullptr;
  // Score card, words and dice stay: the next owner of the slot takes the
  // seat over as it stands.

  // The hosting player of the game cannot leave its own host, so its seat
  // needs no clean-up there; on a dedicated host slot 1 is a seat like any.
  bool seatLeft = SlotTable::isSeat(n) && (n != 1 || dedicated_);
  if (state_.matchRunning && seatLeft && seatsDeserted()) {
    // Nobody is left to play: spectators see the result as it stands.
    checkforwin();
  } else {
    if (!state_.simultaneous && state_.matchRunning && n == state_.currentPlayer && seatLeft) {
      // The turn ends without a category: phase 5 follows at the next tick.
      enterPhase(kPhaseChoose, 1);
    }
    if (state_.simultaneous &&
        ((state_.matchRunning && seatLeft && state_.timerPhase == kPhaseTurn) ||
         state_.timerPhase == kPhaseChoose) &&
        allSeatsChosen()) {
      enterPhase(kPhaseFinish, 2);
    }
  }
  if (wasInUse && OnDeparted) OnDeparted(n, name);
}

bool TServer::seatsDeserted() const {
  // A held seat's player may yet come back.
  if (heldSeats() != 0) return false;
  for (int seat = 1; seat <= kSeatCount; ++seat)
    if (slots_[seat].inUse) return false;
  return true;
}

// Every seat that plays this round (in use, or seat 2 while the computer may
// play it) has filled a box.
bool TServer::allSeatsChosen() const {
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    bool plays = slots_[seat].inUse || (seat == 2 && state_.computerPlayers) || slots_[seat].computerSeat;
    if (plays && !slots_[seat].chosenThisRound) return false;
  }
  return true;
}

}  // namespace quillax
