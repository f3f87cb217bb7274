// One computer-player step: the classic search of up to 500 random entries
// of its word list for one that lies on the dice, an expert's step, and
// whole matches between computer players.
#include <benchmark/benchmark.h>

#include <random>

#include "dict/tdictn.h"
#include "host/computer_player.h"
#include "host/self_play.h"
#include "host/slot_table.h"

using namespace quillax;

namespace {

PlayerSlot seatWith(const char* letters) {
  PlayerSlot s;
  for (int d = 0; d < kDice; ++d) s.dice[static_cast<std::size_t>(d)].letter = letters[d] - 'a' + 1;
  return s;
}

// Nothing lies on these dice: every step runs all 500 attempts.
void BM_ComputerStep500Attempts(benchmark::State& state) {
  static const auto words = computerPlayerWords();
  PlayerSlot seat = seatWith("qqqqqqqqqq");
  std::mt19937 rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(computer::searchWord(words, seat, rng));
}
BENCHMARK(BM_ComputerStep500Attempts)->Unit(benchmark::kMicrosecond);

// A roll of the real dice: most steps find a word early.
void BM_ComputerStepTypicalRoll(benchmark::State& state) {
  static const auto words = computerPlayerWords();
  PlayerSlot seat = seatWith("eqlnvozasm");
  for (int i = 0; i < 12; ++i) seat.words[static_cast<std::size_t>(i)] = "x";
  seat.wordCount = 12;
  std::mt19937 rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(computer::searchWord(words, seat, rng));
}
BENCHMARK(BM_ComputerStepTypicalRoll)->Unit(benchmark::kMicrosecond);

// An expert's step on dice it has not seen: every word of the built-in list
// that lies on them is found, then the best one chosen and laid out. Its
// budget is the classic step above.
void BM_ExpertStepFreshDice(benchmark::State& state) {
  const auto& index = computer::WordIndex::builtin();
  PlayerSlot seat = seatWith("eqlnvozasm");
  for (auto _ : state) {
    auto fits = index.fitting(computer::countLetters(seat.dice));
    auto pick = computer::bestWord(index, fits, seat);
    benchmark::DoNotOptimize(computer::placeExactly(pick->word, seat.dice));
  }
}
BENCHMARK(BM_ExpertStepFreshDice)->Unit(benchmark::kMicrosecond);

// Its later steps on the same dice reuse what it found.
void BM_ExpertStepKnownDice(benchmark::State& state) {
  const auto& index = computer::WordIndex::builtin();
  PlayerSlot seat = seatWith("eqlnvozasm");
  auto fits = index.fitting(computer::countLetters(seat.dice));
  for (auto _ : state) {
    auto pick = computer::bestWord(index, fits, seat);
    benchmark::DoNotOptimize(computer::placeExactly(pick->word, seat.dice));
  }
}
BENCHMARK(BM_ExpertStepKnownDice)->Unit(benchmark::kMicrosecond);

// Whole self-play matches of two seats of one skill, clocks simulated.
void BM_SelfPlayMatch(benchmark::State& state) {
  Skill skill = static_cast<Skill>(state.range(0));
  SelfPlayOptions o;
  o.seats = {skill, skill};
  unsigned seed = 1;
  for (auto _ : state) {
    o.seed = seed++;
    benchmark::DoNotOptimize(runSelfPlay(o));
  }
  state.SetLabel(skillName(skill));
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfPlayMatch)
    ->Arg(static_cast<int>(Skill::Beginner))
    ->Arg(static_cast<int>(Skill::Normal))
    ->Arg(static_cast<int>(Skill::Expert))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
