// TServer's computer players: one step per tick of computertimer, each step
// one action taken through the same handlers a human's requests reach.
#include "host/computer_player.h"
#include "host/match_rules.h"
#include "host/tserver.h"

namespace quillax {

void TServer::computertimerTimer() {
  computertimer_.stop();  // it runs again only when something wakes it
  if (!state_.matchRunning) return;
  if (state_.simultaneous) {
    for (int seat = 1; seat <= kSeatCount; ++seat)
      if (rules::computerPlayed(slots_, seat, state_.computerPlayers)) computerplay(seat);
  } else if (SlotTable::isSeat(state_.currentPlayer)) {
    const PlayerSlot& current = slots_[state_.currentPlayer];
    if (!current.inUse || current.justWatching) computerplay(state_.currentPlayer);
  }
}

void TServer::computerplay(int s) {
  PlayerSlot& seat = slots_[s];
  const std::string self = std::to_string(s);
  if (state_.timerPhase == kPhaseChoose && !seat.chosenThisRound) {
    chooseforthem(s);
    return;
  }
  if (seat.dice[0].letter == 0) {
    throw_(s, self + "+");
    return;
  }
  if (!seat.pendingWord.empty()) {
    std::string pending = std::move(seat.pendingWord);
    seat.pendingWord.clear();
    submit(s, self + pending);
    return;
  }
  const bool expert = seatSkill(s) == Skill::Expert;
  // Short of words at half time, a roll of fresh dice; an expert instead
  // rolls whenever its dice hold nothing worth playing.
  if (!expert && seat.wordCount < 8 && state_.countdown == state_.turnSeconds / 2 &&
      seat.throwNumber < rules::kThrows) {
    throw_(s, self + "+");
    return;
  }
  auto placement = computerWord(s);
  if (!placement) {
    if (expert && seat.throwNumber < rules::kThrows)
      throw_(s, self + "+");
    else
      wakeComputerPlayers();
    return;
  }
  // A connected player who is watching keeps the rolls and the choice to
  // the computer but plays no words of its choosing.
  if (seat.inUse) return;
  std::string pending;
  for (int place = 1; place <= computer::kMaxPlaces; ++place) {
    int die = (*placement)[static_cast<std::size_t>(place - 1)];
    if (die == 0) continue;
    clickletter(s, self + "+" + std::to_string(die) + "+" + std::to_string(place));
    pending += "+" + std::to_string(die);
  }
  if (!pending.empty()) {
    seat.pendingWord = pending;
    wakeComputerPlayers();
  }
}

std::optional<computer::Placement> TServer::computerWord(int s) {
  const PlayerSlot& seat = slots_[s];
  switch (seatSkill(s)) {
    case Skill::Beginner: {
      static const std::vector<std::string> pool = computer::beginnerWords(listboxWords_);
      auto found = computer::searchWord(pool, seat, rng_, computer::kBeginnerAttempts);
      if (found) return found->placement;
      return std::nullopt;
    }
    case Skill::Normal: {
      auto found = computer::searchWord(listboxWords_, seat, rng_);
      if (found) return found->placement;
      return std::nullopt;
    }
    case Skill::Expert: break;
  }
  // Every word on the dice is found once per roll and kept while they stay.
  const auto& index = computer::WordIndex::builtin();
  ExpertMemory& memory = expert_[static_cast<std::size_t>(s)];
  auto sameDice = [&] {
    for (int d = 0; d < kDice; ++d)
      if (memory.dice[static_cast<std::size_t>(d)].letter != seat.dice[static_cast<std::size_t>(d)].letter)
        return false;
    return true;
  };
  if (!sameDice()) {
    memory.dice = seat.dice;
    memory.fits = index.fitting(computer::countLetters(seat.dice));
  }
  auto pick = computer::bestWord(index, memory.fits, seat);
  if (!pick) return std::nullopt;
  if (pick->gain < computer::kExpertRollBelow && seat.throwNumber < rules::kThrows) return std::nullopt;
  return computer::placeExactly(pick->word, seat.dice);
}

void TServer::setSeatSkill(int seat, Skill skill) {
  if (SlotTable::isSeat(seat)) seatSkill_[static_cast<std::size_t>(seat)] = skill;
}

Skill TServer::seatSkill(int seat) const {
  return SlotTable::isSeat(seat) ? seatSkill_[static_cast<std::size_t>(seat)] : kDefaultSkill;
}

void TServer::chooseforthem(int s) {
  int category = seatSkill(s) == Skill::Expert ? computer::chooseCategoryExpert(slots_[s])
                                               : computer::chooseCategory(slots_[s]);
  if (category == 0) return;
  choosecata(s, std::to_string(s) + "+" + std::to_string(category) + "+");
}

}  // namespace quillax
