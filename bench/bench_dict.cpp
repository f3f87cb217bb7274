// Word lookups per second: TDictn over the built-in list against a
// std::unordered_set<std::string> of the same words, on the same shuffled
// queries, half of them words and half near misses.
//
// Warm: 65,536 queries asked over and over, so the tables and the queries
// stay in the caches. Cold: every word of the list asked once, beside as
// many near misses, after the caches were flushed by reading a buffer
// larger than the last-level cache (twice its size, at most 1 GiB; set
// QUILLAX_BENCH_EVICT_MB to choose), so each lookup finds its table in
// memory as a first lookup after start-up or after other work would.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "dict/tdictn.h"

namespace {

std::vector<std::string> listWords() {
  const std::string_view list = quillax::builtinWordList();
  std::vector<std::string> words;
  for (std::size_t at = 0; at < list.size(); at += quillax::TDictn::kRecordSize) {
    std::string w(list.substr(at + 1, quillax::TDictn::kWordBytes));
    w.erase(w.find_last_not_of(' ') + 1);
    std::transform(w.begin(), w.end(), w.begin(), [](char c) { return char(c | 0x20); });
    words.push_back(std::move(w));
  }
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// A near miss: one letter of `w` changed, until it is no word at all.
std::string nearMiss(std::string w, const std::unordered_set<std::string>& set, std::mt19937& rng) {
  do w[rng() % w.size()] = static_cast<char>('a' + rng() % 26);
  while (set.count(w) != 0);
  return w;
}

struct Fixture {
  std::vector<std::string> words = listWords();
  std::unordered_set<std::string> set{words.begin(), words.end()};
  std::vector<std::string> warm, cold;
  std::vector<char> evictor;

  Fixture() {
    std::mt19937 rng(2024);
    constexpr std::size_t kWarm = 1 << 16;
    while (warm.size() < kWarm) {
      const std::string& w = words[rng() % words.size()];
      warm.push_back(warm.size() % 2 == 1 ? nearMiss(w, set, rng) : w);
    }
    std::shuffle(warm.begin(), warm.end(), rng);
    for (const auto& w : words) {
      cold.push_back(w);
      cold.push_back(nearMiss(w, set, rng));
    }
    std::shuffle(cold.begin(), cold.end(), rng);

    long llc = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (llc <= 0) llc = sysconf(_SC_LEVEL2_CACHE_SIZE);
    std::size_t bytes = std::min<std::size_t>(2 * std::max(llc, 32L << 20), std::size_t{1} << 30);
    if (const char* mb = std::getenv("QUILLAX_BENCH_EVICT_MB")) bytes = std::strtoull(mb, nullptr, 10) << 20;
    evictor.assign(bytes, 1);
  }

  void flushCaches() {
    // Writing every line makes the cache give up whatever it held for them.
    for (std::size_t i = 0; i < evictor.size(); i += 64) evictor[i] += 1;
    benchmark::ClobberMemory();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

const quillax::TDictn& dictionary() {
  static const quillax::TDictn dict([](const std::string& m) { throw std::runtime_error(m); });
  return dict;
}

template <class Contains>
void lookups(benchmark::State& state, bool cold, Contains contains) {
  auto& f = fixture();
  const auto& queries = cold ? f.cold : f.warm;
  std::size_t found = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      f.flushCaches();
      state.ResumeTiming();
    }
    for (const auto& q : queries) found += contains(q);
  }
  if (found != state.iterations() * queries.size() / 2) state.SkipWithError("wrong answers");
  state.SetItemsProcessed(state.iterations() * queries.size());
}

void BM_TDictnLookup(benchmark::State& state) {
  const auto& dict = dictionary();
  lookups(state, state.range(0) != 0, [&](const std::string& q) { return dict.Lookup(q); });
  state.counters["bytes_per_word"] =
      double(quillax::builtinWordList().size() + dict.indexBytes()) / double(dict.recordCount());
}

void BM_UnorderedSetLookup(benchmark::State& state) {
  const auto& set = fixture().set;
  lookups(state, state.range(0) != 0, [&](const std::string& q) { return set.count(q); });
}

// Argument 0: warm, 1: cold.
BENCHMARK(BM_TDictnLookup)->ArgName("cold")->Arg(0);
BENCHMARK(BM_UnorderedSetLookup)->ArgName("cold")->Arg(0);
BENCHMARK(BM_TDictnLookup)->ArgName("cold")->Arg(1)->Iterations(8);
BENCHMARK(BM_UnorderedSetLookup)->ArgName("cold")->Arg(1)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
