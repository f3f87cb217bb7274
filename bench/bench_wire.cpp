// Framing and field reading against plain std::string work of the same size.
#include <benchmark/benchmark.h>

#include "net/wire.h"

using namespace quillax::wire;

namespace {

std::string sampleStream() {
  std::string s;
  for (int i = 0; i < 200; ++i) {
    s += frame(submit(1, {3, 7, 1, 2}));
    s += frame(chatRelay(2, "Ann", "hello there, how are you|clBlack"));
  }
  return s;
}

void BM_FramerFeed(benchmark::State& state) {
  std::string stream = sampleStream();
  std::vector<std::string> queue;
  for (auto _ : state) {
    Framer f;
    queue.clear();
    for (std::size_t at = 0; at < stream.size(); at += 1400) f.feed(std::string_view(stream).substr(at, 1400), queue);
    benchmark::DoNotOptimize(queue.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_FramerFeed);

void BM_BaselineCopy(benchmark::State& state) {
  std::string stream = sampleStream();
  for (auto _ : state) {
    std::string copy = stream;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_BaselineCopy);

}  // namespace

BENCHMARK_MAIN();
