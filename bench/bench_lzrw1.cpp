// LZRW1-KH block coding against LZ4 and memcpy, one 32 KiB piece at a time,
// on 10 MB of English text and on 1,000 different tally-sized texts.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tally/lzrw1kh.h"

namespace lz = quillax::lzrw1kh;

namespace {

std::vector<std::string> englishPieces() {
  // The licence texts every Debian system carries, repeated to 10 MB.
  std::string text;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses", error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), {});
  }
  if (text.empty()) text = "No licence texts were found, so this sentence stands in for them. ";
  std::string all;
  while (all.size() < 10'000'000) all += text;
  all.resize(10'000'000);
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < all.size(); at += lz::kPieceSize) pieces.push_back(all.substr(at, lz::kPieceSize));
  return pieces;
}

std::vector<std::string> tallyTexts() {
  // Nine columns, a row per followed opponent, cell by cell down each
  // column: names, then counts, lines ending in CR LF.
  static const char* names[] = {"Ann", "Bob", "Chloe", "Dmitri", "Eve", "Farouk", "Gwen", "Hiro", "Ines",
                                "Jasper", "Kiri", "Lotte", "Mateo", "Noor", "Olek", "Priya", "Quinn", "Rezu"};
  std::mt19937 rng(600);
  std::vector<std::string> texts;
  for (int t = 0; t < 1000; ++t) {
    const int rows = 14 + rng() % 6;
    std::string s = "9\r\n" + std::to_string(rows) + "\r\n0\r\n";
    for (int r = 1; r < rows; ++r) s += std::string(names[rng() % std::size(names)]) + std::to_string(rng() % 100) + "\r\n";
    for (int column = 1; column <= 8; ++column)
      for (int r = 0; r < rows; ++r) s += std::to_string(column >= 5 ? rng() % 4 : rng() % (r == 0 ? 900 : 60)) + "\r\n";
    texts.push_back(std::move(s));
  }
  return texts;
}

const std::vector<std::string>& corpus(int which) {
  static const std::vector<std::string> english = englishPieces();
  static const std::vector<std::string> tally = tallyTexts();
  return which == 0 ? english : tally;
}

std::size_t totalBytes(const std::vector<std::string>& pieces) {
  std::size_t n = 0;
  for (const auto& p : pieces) n += p.size();
  return n;
}

const auto* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

void finish(benchmark::State& state, const std::vector<std::string>& pieces, std::size_t packed) {
  const std::size_t raw = totalBytes(pieces);
  state.SetBytesProcessed(state.iterations() * raw);
  state.counters["piece_bytes"] = double(raw) / double(pieces.size());
  state.counters["ratio"] = double(packed) / double(raw);
}

void BM_Lzrw1Compress(benchmark::State& state) {
  const auto& pieces = corpus(state.range(0));
  lz::Coder coder;
  std::vector<std::uint8_t> out(lz::kPieceSize + lz::kSlack);
  std::size_t packed = 0;
  for (auto _ : state) {
    packed = 0;
    for (const auto& p : pieces) packed += coder.compress(bytes(p), p.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, pieces, packed);
}

void BM_Lz4Compress(benchmark::State& state) {
  const auto& pieces = corpus(state.range(0));
  std::vector<char> out(LZ4_compressBound(lz::kPieceSize));
  std::size_t packed = 0;
  for (auto _ : state) {
    packed = 0;
    for (const auto& p : pieces) packed += LZ4_compress_default(p.data(), out.data(), int(p.size()), int(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, pieces, packed);
}

void BM_Memcpy(benchmark::State& state) {
  const auto& pieces = corpus(state.range(0));
  std::vector<char> out(lz::kPieceSize);
  for (auto _ : state) {
    for (const auto& p : pieces) std::memcpy(out.data(), p.data(), p.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  finish(state, pieces, totalBytes(pieces));
}

void BM_Lzrw1Decompress(benchmark::State& state) {
  const auto& pieces = corpus(state.range(0));
  lz::Coder coder;
  std::vector<std::vector<std::uint8_t>> blocks;  // each followed by the decoder's slack
  std::vector<std::size_t> sizes;
  for (const auto& p : pieces) {
    std::vector<std::uint8_t> b(p.size() + 2 * lz::kSlack);
    sizes.push_back(coder.compress(bytes(p), p.size(), b.data()));
    blocks.push_back(std::move(b));
  }
  std::vector<std::uint8_t> out(lz::kPieceSize + lz::kSlack);
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks.size(); ++i)
      if (!lz::decompress(blocks[i].data(), sizes[i], out.data())) state.SkipWithError("damaged");
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, pieces, 0);
}

void BM_Lz4Decompress(benchmark::State& state) {
  const auto& pieces = corpus(state.range(0));
  std::vector<std::vector<char>> blocks;
  for (const auto& p : pieces) {
    std::vector<char> b(LZ4_compressBound(int(p.size())));
    b.resize(LZ4_compress_default(p.data(), b.data(), int(p.size()), int(b.size())));
    blocks.push_back(std::move(b));
  }
  std::vector<char> out(lz::kPieceSize);
  for (auto _ : state) {
    for (const auto& b : blocks)
      if (LZ4_decompress_safe(b.data(), out.data(), int(b.size()), int(out.size())) < 0) state.SkipWithError("damaged");
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, pieces, 0);
}

// Arguments: 0 = 10 MB of English text, 1 = 1,000 tally texts.
BENCHMARK(BM_Lzrw1Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1);
BENCHMARK(BM_Lzrw1Decompress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Decompress)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
