// LZRW1-KH block coding against LZ4 and memcpy, one 32 KiB piece at a time,
// on real English text and on 1,000 different tally-sized texts.
// The English is Debian's fortunes (apt-get install fortunes); without it
// those runs are skipped.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tally/lzrw1kh.h"

namespace lz = quillax::lzrw1kh;

namespace {

// Real English with no repetition: the fortune cookies of Debian's
// `fortunes` and `fortunes-min` packages (2.5 MB of quotations, verse and
// jokes; the ASCII-art file is left out), read where the packages put them.
constexpr const char* kEnglishFolder = "/usr/share/games/fortunes";

// Collects the regular, extensionless files of the folder other than ascii-art and skips symlinks,
// so index files with an extension and linked duplicates are not read twice. When the folder is
// missing, the error_code overload ends the loop at once and the result is empty.
std::vector<std::string> englishPieces() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kEnglishFolder, error)) {
    const auto& path = entry.path();
    if (entry.is_symlink() || !entry.is_regular_file() || path.has_extension() || path.filename() == "ascii-art")
      continue;
    files.push_back(path);
  }
  // Sorting fixes the order of concatenation, so the pieces hold the same bytes on every run,
  // whatever order the directory lists its entries in.
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> pieces;
  // Only the last piece can be shorter than kPieceSize; it holds the remainder.
  for (std::size_t at = 0; at < all.size(); at += lz::kPieceSize) pieces.push_back(all.substr(at, lz::kPieceSize));
  return pieces;
}

// The fixed seed gives the same 1,000 texts on every run. Each has 14 to 19 rows. For 14 rows
// there are 13 name lines after the three header lines, then 8 × 14 = 112 count lines. Columns 5
// to 8 hold 0..3, and the other columns hold below 900 in row 0 and below 60 elsewhere.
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

// Both corpora are built once, on first use, and shared by every benchmark. When English is
// missing, the run is marked skipped and the empty list is still returned; finish then returns
// early on it.
const std::vector<std::string>& corpus(benchmark::State& state) {
  static const std::vector<std::string> english = englishPieces();
  static const std::vector<std::string> tally = tallyTexts();
  if (state.range(0) == 0 && english.empty())
    state.SkipWithError("no English text: apt-get install fortunes");
  return state.range(0) == 0 ? english : tally;
}

std::size_t totalBytes(const std::vector<std::string>& pieces) {
  std::size_t n = 0;
  for (const auto& p : pieces) n += p.size();
  return n;
}

// Views the string's characters as the unsigned bytes the coder takes.
const auto* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Reports throughput over one pass's raw bytes, the mean piece size and packed/raw. For example,
// 65,536 raw bytes in 2 pieces packed to 30,000 give piece_bytes 32,768 and ratio 0.458.
void finish(benchmark::State& state, const std::vector<std::string>& pieces, std::size_t packed) {
  // With no pieces there is nothing to report, and piece_bytes would divide by zero.
  if (pieces.empty()) return;
  const std::size_t raw = totalBytes(pieces);
  state.SetBytesProcessed(state.iterations() * raw);
  state.counters["piece_bytes"] = double(raw) / double(pieces.size());
  state.counters["ratio"] = double(packed) / double(raw);
}

void BM_Lzrw1Compress(benchmark::State& state) {
  const auto& pieces = corpus(state);
  lz::Coder coder;
  // One output buffer, the piece size plus the coder's slack, is reused for every piece; only the
  // returned size is kept.
  std::vector<std::uint8_t> out(lz::kPieceSize + lz::kSlack);
  std::size_t packed = 0;
  for (auto _ : state) {
    // Reset each pass, so after the loop packed holds one pass's total and not the sum over all
    // iterations.
    packed = 0;
    for (const auto& p : pieces) packed += coder.compress(bytes(p), p.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, pieces, packed);
}

void BM_Lz4Compress(benchmark::State& state) {
  const auto& pieces = corpus(state);
  // The worst-case bound for a full piece means compression never fails for lack of room.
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
  const auto& pieces = corpus(state);
  std::vector<char> out(lz::kPieceSize);
  for (auto _ : state) {
    for (const auto& p : pieces) std::memcpy(out.data(), p.data(), p.size());
    benchmark::DoNotOptimize(out.data());
    // Without the clobber, copies into a buffer nobody reads could be dropped as dead stores.
    benchmark::ClobberMemory();
  }
  finish(state, pieces, totalBytes(pieces));
}

void BM_Lzrw1Decompress(benchmark::State& state) {
  const auto& pieces = corpus(state);
  lz::Coder coder;
  // Every piece is compressed once before timing, so the loop times decoding alone.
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
  // Passing 0 makes the ratio read 0 here; the ratio is reported by the compress runs.
  finish(state, pieces, 0);
}

void BM_Lz4Decompress(benchmark::State& state) {
  const auto& pieces = corpus(state);
  std::vector<std::vector<char>> blocks;
  for (const auto& p : pieces) {
    std::vector<char> b(LZ4_compressBound(int(p.size())));
    // Trimming to the compressed length hands LZ4_decompress_safe exactly the block's size.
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

// Arguments: 0 = English text, 1 = 1,000 tally texts.
BENCHMARK(BM_Lzrw1Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Compress)->Arg(0)->Arg(1);
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1);
BENCHMARK(BM_Lzrw1Decompress)->Arg(0)->Arg(1);
BENCHMARK(BM_Lz4Decompress)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
