// The framer against a straightforward one (append, find the terminator,
// split the message off with a copy, erase it from the front), on the same
// stream of game messages fed in reads of 7 bytes (messages torn across
// reads), 1,400 bytes (one network packet) and the whole stream at once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/wire.h"

using namespace quillax::wire;

namespace {

std::string sampleStream() {
  std::string s;
  for (int i = 0; i < 200; ++i) {
    s += frame(submit(1, {3, 7, 1, 2}));
    s += frame(chatRelay(2, "Ann", "hello there, how are you|clBlack"));
    s += frame(theletters(1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  }
  return s;
}

class PlainFramer {
 public:
  void feed(std::string_view bytes, std::vector<std::string>& queue) {
    buffer_.append(bytes);
    for (std::size_t end; (end = buffer_.find(kTerminator)) != std::string::npos;) {
      queue.push_back(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
    }
  }

 private:
  std::string buffer_;
};

template <class AnyFramer>
void framing(benchmark::State& state) {
  const std::string stream = sampleStream();
  const std::size_t read = state.range(0) ? std::size_t(state.range(0)) : stream.size();
  std::vector<std::string> queue;
  for (auto _ : state) {
    AnyFramer f;
    queue.clear();
    for (std::size_t at = 0; at < stream.size(); at += read) f.feed(std::string_view(stream).substr(at, read), queue);
    benchmark::DoNotOptimize(queue.data());
  }
  if (queue.size() != 600) state.SkipWithError("wrong messages");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queue.size()));
}

void BM_Framer(benchmark::State& state) { framing<Framer>(state); }
void BM_PlainFramer(benchmark::State& state) { framing<PlainFramer>(state); }

// Argument: bytes per read; 0 is the whole stream in one read.
BENCHMARK(BM_Framer)->ArgName("read")->Arg(7)->Arg(1400)->Arg(0);
BENCHMARK(BM_PlainFramer)->ArgName("read")->Arg(7)->Arg(1400)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
