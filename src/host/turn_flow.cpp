// TServer's match and turn flow: match start, turn start, the five timer
// phases, rolls, the letter relays, word submission, the category choice,
// the round finish and the match end.
#include <algorithm>

#include "host/match_rules.h"
#include "host/scoring.h"
#include "host/tserver.h"

namespace quillax {

namespace {

// A turn length beyond this is surely a mistake (and would overflow the
// countdown arithmetic); one below it leaves no turn at all.
constexpr int kMinTurnSeconds = 1;
constexpr int kMaxTurnSeconds = 3600;

constexpr int kGetReadySeconds = 5;
constexpr int kClockSlackSeconds = 4;  // the turn phase runs turn seconds + 4
constexpr int kChooseSeconds = 15;
constexpr int kFinishSeconds = 2;
constexpr int kWaitTurnBased = 5;
constexpr int kWaitSimultaneous = 20;

}  // namespace

void TServer::startgame(int sender, std::string_view rest) {
  // Only the host player starts (or restarts) a match; from anyone else a
  // start would throw every seat's score card away.
  if (sender != 1) return;
  wire::FieldReader reader(rest);
  std::string starter(reader.field());
  std::string seconds(reader.field());
  std::string computerPlayers(reader.field());
  std::string simultaneous(reader.field());

  releaseHolds();  // a new match: no seat is kept for anyone
  state_.matchRunning = true;
  state_.simultaneous = simultaneous == "1";
  state_.turnSeconds = std::clamp(wire::parseInt(seconds).value_or(kDefaultTurnSeconds),
                                  kMinTurnSeconds, kMaxTurnSeconds);
  state_.computerPlayers = computerPlayers != "0";
  state_.computerPlayersText = computerPlayers;
  sendToAll(wire::startgame(starter, seconds, computerPlayers, simultaneous));
  for (int seat = 1; seat <= kSeatCount; ++seat) slots_[seat].resetForMatch();
  state_.round = 0;
  state_.chooser = 0;
  state_.currentPlayer = 0;
  findplayer();
}

bool TServer::computerShouldAct() const {
  const PlayerSlot& current = slots_[state_.currentPlayer];
  return state_.simultaneous || !current.inUse || current.justWatching;
}

void TServer::noteSeatsTakingPart() {
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    PlayerSlot& s = slots_[seat];
    if (s.inUse) {
      s.tookPart = true;
      if (!s.name.empty()) s.playedBy = s.name;
    } else if (rules::computerPlayed(slots_, seat, state_.computerPlayers)) {
      s.tookPart = true;
      s.playedBy = s.defaultName;
    }
  }
}

// Turn start.
void TServer::findplayer() {
  state_.letterTable = rules::drawLetterTable(rng_);
  for (int seat = 1; seat <= kSeatCount; ++seat) slots_[seat].resetForTurn();
  noteSeatsTakingPart();

  if (state_.simultaneous) {
    bool anyone = false;
    for (int seat = 1; seat <= kSeatCount; ++seat)
      anyone = anyone || slots_[seat].inUse || rules::computerPlayed(slots_, seat, state_.computerPlayers);
    if (!anyone) {
      noSeatToPlay();
      return;
    }
    state_.currentPlayer = 1;
    if (++state_.round > rules::kRounds) {
      checkforwin();
      return;
    }
    for (int n = 1; n <= kSlotCount; ++n)
      sendTo(n, wire::nextplayer(SlotTable::isSeat(n) ? n : 1, state_.round));
  } else {
    auto next = rules::nextSeat(slots_, state_.currentPlayer, state_.seatCount, state_.computerPlayers);
    if (next.seat == 0) {
      noSeatToPlay();
      return;
    }
    state_.currentPlayer = next.seat;
    if (next.newRound) ++state_.round;
    if (state_.round > rules::kRounds) {
      checkforwin();
      return;
    }
    sendToAll(wire::nextplayer(state_.currentPlayer, state_.round));
  }
  enterPhase(kPhaseGetReady, kGetReadySeconds);
}

void TServer::noSeatToPlay() {
  if (heldSeats() != 0) {
    // Someone dropped may come back: the match waits for the hold, turn by
    // turn, without a round going by.
    enterPhase(kPhaseWait, kWaitTurnBased);
  } else if (state_.round >= 1) {
    checkforwin();  // everyone left: the result as it stands
  } else {
    endMatchQuietly();
  }
}

void TServer::endMatchQuietly() {
  releaseHolds();
  state_.matchRunning = false;
  timer1_.stop();
  computertimer_.stop();
}

void TServer::getready() {
  enterPhase(kPhaseTurn, state_.turnSeconds + kClockSlackSeconds);
  slots_[state_.currentPlayer].pendingWord.clear();
  if (state_.simultaneous) {
    for (int seat = 1; seat <= kSeatCount; ++seat) {
      slots_[seat].pendingWord.clear();
      if (rules::computerPlayed(slots_, seat, state_.computerPlayers)) wakeComputerPlayers();
    }
  } else if (computerShouldAct()) {
    wakeComputerPlayers();
  }
}

void TServer::phaseRanOut(int phase) {
  switch (phase) {
    case kPhaseGetReady: getready(); break;
    case kPhaseTurn: choosecat(); break;
    case kPhaseChoose: enterPhase(kPhaseFinish, kFinishSeconds); break;
    case kPhaseFinish: finishround(); break;
    case kPhaseWait: findplayer(); break;
    default: break;
  }
}

// In simultaneous play every seat rolls, submits and chooses for itself;
// spectators have no card to play on.
void TServer::throw_(int sender, std::string_view /*rest*/) {
  bool allowed = state_.simultaneous ? SlotTable::isSeat(sender) : sender == state_.currentPlayer;
  if (!allowed) return;
  PlayerSlot& seat = slots_[sender];
  if (++seat.throwNumber > rules::kThrows) return;
  std::array<int, kDice> letters{};
  const auto& row = state_.letterTable[static_cast<std::size_t>(seat.throwNumber - 1)];
  for (int d = 0; d < kDice; ++d) {
    seat.dice[static_cast<std::size_t>(d)].letter = row[static_cast<std::size_t>(d)];
    seat.dice[static_cast<std::size_t>(d)].used = 0;
    letters[static_cast<std::size_t>(d)] = row[static_cast<std::size_t>(d)];
  }
  std::string message = wire::theletters(sender, seat.throwNumber, letters);
  if (state_.simultaneous)
    sendTo(sender, message);
  else
    sendToAll(message);
  if (computerShouldAct()) wakeComputerPlayers();
}

void TServer::clickletter(int sender, std::string_view rest) {
  if (state_.simultaneous || sender != state_.currentPlayer) return;
  if (slots_[sender].dice[0].letter == 0) return;  // it has not rolled yet
  wire::FieldReader reader(rest);
  reader.field();
  sendToAllBut(sender, wire::letterRelay(wire::cmd::clickletter, sender, reader.rest()));
}

void TServer::unclickletter(int sender, std::string_view rest) {
  if (state_.simultaneous || sender != state_.currentPlayer) return;
  wire::FieldReader reader(rest);
  reader.field();
  sendToAllBut(sender, wire::letterRelay(wire::cmd::unclickletter, sender, reader.rest()));
}

void TServer::clearthem(int sender, std::string_view /*rest*/) {
  if (state_.simultaneous || sender != state_.currentPlayer) return;
  sendToAll(wire::clearthem(sender));
}

void TServer::submit(int sender, std::string_view rest) {
  bool allowed = state_.simultaneous ? SlotTable::isSeat(sender) : sender == state_.currentPlayer;
  if (!allowed || state_.timerPhase != kPhaseTurn) return;
  wire::FieldReader reader(rest);
  reader.field();
  // The positions are the last fields, with no "+" after them: read as a list.
  std::vector<int> positions;
  reader.beginList();
  while (reader.moreInList()) {
    auto p = reader.number();
    if (!p) return;
    positions.push_back(*p);
  }
  PlayerSlot& seat = slots_[sender];
  std::string word = scoring::spell(seat, positions);
  auto result = scoring::judgeWord(seat, word, spellit_.Lookup(word));
  auto answer = [&](const std::string& message) {
    if (state_.simultaneous)
      sendTo(sender, message);
    else
      sendToAll(message);
  };
  if (result.verdict != scoring::Verdict::Accepted) {
    answer(wire::invalidword(sender, static_cast<int>(result.verdict), word));
  } else {
    if (result.extraBonus)
      sendToAll(wire::extrabonus(sender, seat.boxes[kCategories - 1], seat.total));
    std::array<int, kCategories> potentials{};
    for (int c = 0; c < kCategories; ++c)
      potentials[static_cast<std::size_t>(c)] = seat.potentials[static_cast<std::size_t>(c)].score;
    answer(wire::updatescore(sender, word, potentials));
  }
  if (computerShouldAct()) wakeComputerPlayers();
}

// Turn time over.
void TServer::choosecat() {
  state_.chooser = state_.currentPlayer;
  for (int n = 1; n <= kSlotCount; ++n) {
    int seat = state_.chooser;
    if (slots_[n].chosenThisRound)
      seat = 0;
    else if (state_.simultaneous && SlotTable::isSeat(n))
      seat = n;
    sendTo(n, wire::choosecat(seat));
  }
  enterPhase(kPhaseChoose, kChooseSeconds);
  if (computerShouldAct()) wakeComputerPlayers();
}

void TServer::choosecata(int sender, std::string_view rest) {
  wire::FieldReader reader(rest);
  reader.field();
  auto category = reader.number();
  if (!category) return;
  // In turn order only the current player chooses: a player whose choice
  // time ran out stays the chooser into the next turn, and must not end it.
  bool mayChoose = state_.simultaneous ? SlotTable::isSeat(sender) : sender == state_.currentPlayer;
  PlayerSlot& seat = slots_[sender];
  if (!mayChoose || seat.chosenThisRound) return;
  if (state_.timerPhase != kPhaseTurn && state_.timerPhase != kPhaseChoose) return;
  if (*category < 1 || *category > kCategories) return;
  if (seat.boxes[static_cast<std::size_t>(*category - 1)] != -1) return;

  int score = scoring::fillBox(seat, *category);
  sendToAll(wire::hisscore(sender, seat.total, *category, score));
  if (!state_.simultaneous)
    enterPhase(kPhaseWait, kWaitTurnBased);
  else if (allSeatsChosen())
    enterPhase(kPhaseFinish, kFinishSeconds);
}

void TServer::finishround() {
  if (state_.simultaneous) {
    for (int seat = 1; seat <= kSeatCount; ++seat) {
      const PlayerSlot& s = slots_[seat];
      std::vector<std::string> words;
      for (int i = 0; i < s.wordCount; ++i)
        if (!s.words[static_cast<std::size_t>(i)].empty()) words.push_back(s.words[static_cast<std::size_t>(i)]);
      for (const auto& message : wire::postwords(seat, words)) sendToAll(message);
    }
  }
  sendToAll(wire::finishround());
  enterPhase(kPhaseWait, state_.simultaneous ? kWaitSimultaneous : kWaitTurnBased);
}

void TServer::checkforwin() {
  auto winner = rules::settleMatch(slots_);
  sendToAll(wire::winner(winner.seat, winner.names, winner.results));
  releaseHolds();
  state_.matchRunning = false;
  timer1_.stop();
  // A computer step still pending would roll for a match that is over.
  computertimer_.stop();
}

}  // namespace quillax
