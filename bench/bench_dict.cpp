// Word lookups per second: TDictn over the built-in list against a
// std::unordered_set<std::string> of the same words, on the same shuffled
// queries, half of them words and half near misses.
#include <benchmark/benchmark.h>

#include <algorithm>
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

struct Fixture {
  std::vector<std::string> words = listWords();
  std::unordered_set<std::string> set{words.begin(), words.end()};
  std::vector<std::string> queries;

  Fixture() {
    std::mt19937 rng(2024);
    constexpr std::size_t kQueries = 1 << 16;
    while (queries.size() < kQueries) {
      std::string w = words[rng() % words.size()];
      if (queries.size() % 2 == 1) {
        // A near miss: one letter changed, until it is no word at all.
        do w[rng() % w.size()] = static_cast<char>('a' + rng() % 26);
        while (set.count(w) != 0);
      }
      queries.push_back(std::move(w));
    }
    std::shuffle(queries.begin(), queries.end(), rng);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_TDictnLookup(benchmark::State& state) {
  const auto& f = fixture();
  quillax::TDictn dict([](const std::string& m) { throw std::runtime_error(m); });
  std::size_t found = 0;
  for (auto _ : state)
    for (const auto& q : f.queries) found += dict.Lookup(q);
  if (found != state.iterations() * f.queries.size() / 2) state.SkipWithError("wrong answers");
  state.SetItemsProcessed(state.iterations() * f.queries.size());
  state.counters["bytes_per_word"] =
      double(quillax::builtinWordList().size() + dict.indexBytes()) / double(dict.recordCount());
}
BENCHMARK(BM_TDictnLookup);

void BM_UnorderedSetLookup(benchmark::State& state) {
  const auto& f = fixture();
  std::size_t found = 0;
  for (auto _ : state)
    for (const auto& q : f.queries) found += f.set.count(q);
  if (found != state.iterations() * f.queries.size() / 2) state.SkipWithError("wrong answers");
  state.SetItemsProcessed(state.iterations() * f.queries.size());
}
BENCHMARK(BM_UnorderedSetLookup);

}  // namespace

BENCHMARK_MAIN();
