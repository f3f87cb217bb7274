// One computer-player step: the search of up to 500 random entries of its
// word list for one that lies on the dice.
#include <benchmark/benchmark.h>

#include <random>

#include "dict/tdictn.h"
#include "host/computer_player.h"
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

}  // namespace

BENCHMARK_MAIN();
