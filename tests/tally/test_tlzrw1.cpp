/*
 * Tests the LZRW1 container format through the in-memory functions lzrw1Compress and
 * lzrw1Decompress and through the file-based Tlzrw1 class. The container is "WRZL", a 32-bit
 * little-endian original size, then blocks, each with a 16-bit little-endian length prefix, each
 * coding one piece of at most kPiece input bytes. Tests fix exact bytes for small inputs, check
 * round trips and block bounds, and check that cut, bit-flipped or mislabelled containers fail
 * with exact ELzrw1Exception messages. The Files fixture drives Tlzrw1 by setting InputFile and
 * OutputFile before calling Compress or Decompress.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tally/tlzrw1.h"

using quillax::ELzrw1Exception;
using quillax::Tlzrw1;

namespace {

// Input piece size per block; block counts and the range one damaged block can spoil are computed
// from it.
constexpr std::size_t kPiece = 32768;
// Given when decoded output disagrees with the stored size or a block fails a check; damage tests
// accept it next to the read error.
const std::string kMismatch = "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";

// Collapses the outcome to one comparable string; only ELzrw1Exception is caught, so any other
// exception escapes and fails the test.
std::string errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const ELzrw1Exception& e) {
    return e.what();
  }
  return "(no error)";
}

// Low byte first, so 20 gives "\x14\0\0\0", matching the size field of the header.
std::string le32(std::uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// Keeps only the low 16 bits, as a block length prefix does.
std::string le16(std::uint32_t v) { return {char(v), char(v >> 8)}; }

// Deterministic, highly repetitive text; rng is drawn twice per word, and roughly one word in nine
// ends with ".\r\n". The final resize may cut a word.
std::string englishText(std::size_t size, unsigned seed) {
  static const char* words[] = {"the", "tally", "of", "games", "played", "and", "won", "against", "Ann", "Bob",
                                "players", "being", "followed", "since", "program", "started", "total", "session"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s += std::string(words[rng() % std::size(words)]) + (rng() % 9 ? " " : ".\r\n");
  s.resize(size);
  return s;
}

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  // Keeps the low byte of each draw, giving data that barely compresses.
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// QTemporaryDir gives each test a fresh directory that is removed afterwards, so file names can be
// reused freely.
class Files : public testing::Test {
 protected:
  QTemporaryDir dir;
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  // Opening truncates any existing file before writing.
  static void put(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  static std::string get(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static bool exists(const std::string& file) { return std::filesystem::exists(file); }
  // Returns Compress's count, which the tests expect to equal the container's size.
  std::uint64_t compress(const std::string& bytes) {
    put(path("in"), bytes);
    Tlzrw1 doit;
    doit.InputFile = path("in");
    doit.OutputFile = path("packed");
    return doit.Compress();
  }
  std::string decompressError(const std::string& container) {
    put(path("packed"), container);
    Tlzrw1 doit;
    doit.InputFile = path("packed");
    doit.OutputFile = path("out");
    return errorOf([&] { doit.Decompress(); });
  }
};

TEST(Lzrw1Container, LaysOutTheExamples) {
  // Empty input still yields one block of length 1 for the empty piece: 4 + 4 + 2 + 1 = 11 bytes.
  const std::string empty = "WRZL" + le32(0) + le16(1) + "\x80";
  EXPECT_EQ(quillax::lzrw1Compress(""), empty);
  EXPECT_EQ(empty.size(), 11u);

  EXPECT_EQ(quillax::lzrw1Compress(std::string(20, 'x')), "WRZL" + le32(20) + le16(7) + std::string("\x40\x80\x00\x00\x00\x04x", 7));

  // With nothing to copy, the block is one leading byte followed by the text unchanged, hence text
  // length plus one.
  const std::string text = "Quillax: 0123456789";  // no three bytes repeat
  EXPECT_EQ(quillax::lzrw1Compress(text), "WRZL" + le32(text.size()) + le16(text.size() + 1) + "\x80" + text);

  // A whole piece is followed by the stored empty piece.
  const std::string piece(kPiece, 'q');
  const std::string packed = quillax::lzrw1Compress(piece);
  ASSERT_GE(packed.size(), 8u + 2 + 3);
  EXPECT_EQ(packed.substr(0, 8), "WRZL" + le32(kPiece));
  // Length of the first block, read from its little-endian prefix; everything after it must be the
  // empty-piece block alone.
  const std::size_t first = static_cast<unsigned char>(packed[8]) | static_cast<unsigned char>(packed[9]) << 8;
  EXPECT_EQ(packed.substr(10 + first), le16(1) + "\x80");
}

TEST(Lzrw1Container, RoundTripsATableOfInputs) {
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"one byte", "A"},
      {"tally text", "9\r\n2\r\n0\r\nAnn\r\n5\r\n3\r\n2\r\n1\r\n0\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
      {"text, a piece less one", englishText(kPiece - 1, 1)},
      {"text, one piece", englishText(kPiece, 2)},
      {"text, a piece and one", englishText(kPiece + 1, 3)},
      {"binary, two pieces less one", randomBytes(2 * kPiece - 1, 4)},
      {"binary, two pieces", randomBytes(2 * kPiece, 5)},
      {"binary, two pieces and one", randomBytes(2 * kPiece + 1, 6)},
      {"runs across piece borders", std::string(70000, '\0') + std::string(30000, '\xFF')},
      {"text then binary", englishText(50000, 7) + randomBytes(50000, 8)},
  };
  for (const auto& c : cases) {
    const std::string packed = quillax::lzrw1Compress(c.data);
    // Tracing the case name keeps a failing row identifiable.
    EXPECT_EQ(quillax::lzrw1Decompress(packed), c.data) << c.name;
    // Blocks are whole and never longer than their piece plus one.
    std::size_t at = 8, blocks = 0;
    // Hops from prefix to prefix; the loop stops when fewer than two bytes remain, and the check
    // below requires the hops to land exactly on the end.
    while (at + 2 <= packed.size()) {
      const std::size_t n = static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8;
      EXPECT_LE(n, kPiece + 1) << c.name;
      at += 2 + n;
      ++blocks;
    }
    EXPECT_EQ(at, packed.size()) << c.name;
    // For example 32767 bytes give 1 block, 32768 give 2 (full piece plus empty), and 100000 give
    // 4.
    EXPECT_EQ(blocks, c.data.size() / kPiece + 1) << c.name;
  }
}

TEST(Lzrw1Container, RefusesEveryCutAndDamage) {
  const std::string data = englishText(40000, 9);
  const std::string packed = quillax::lzrw1Compress(data);
  const std::string readError = "Lzrw1 : Error reading from input file : (memory)";
  // Every prefix up to 64 bytes covers the header and the first block's start, then every 97th cut
  // samples the rest; no truncation may decode.
  for (std::size_t cut = 0; cut < packed.size(); cut += cut < 64 ? 1 : 97) {
    const std::string message = errorOf([&] { quillax::lzrw1Decompress(packed.substr(0, cut)); });
    EXPECT_TRUE(message == readError || message == kMismatch) << cut << ": " << message;
  }
  // Where each coded block starts in the container.
  std::vector<std::size_t> blockStarts;
  // 40000 bytes make two blocks: one full piece and a 7232-byte remainder.
  for (std::size_t at = 8; at < packed.size();) {
    blockStarts.push_back(at);
    at += 2 + (static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8);
  }
  ASSERT_EQ(blockStarts.size(), 2u);
  // One flipped bit after the header: either the decoder says which check
  // failed, or (a flip inside a literal, or a copy that lands on equal
  // bytes, which no check can see) it gives the stated number of bytes, and
  // every piece but the damaged block's own comes out as it went in.
  std::mt19937 rng(11);
  int refused = 0, unnoticed = 0;
  for (int i = 0; i < 500; ++i) {
    std::string damaged = packed;
    // Offsets start at 8, so the signature and stored size are never flipped, but block length
    // prefixes can be.
    const std::size_t at = 8 + rng() % (damaged.size() - 8);
    damaged[at] ^= static_cast<char>(1 << rng() % 8);
    std::string out;
    const std::string message = errorOf([&] { out = quillax::lzrw1Decompress(damaged); });
    if (message == "(no error)") {
      ++unnoticed;
      ASSERT_EQ(out.size(), data.size()) << "flip at " << at;
      // The piece coded by the hit block is removed from both strings, so any difference left
      // means damage spread beyond that block.
      const std::size_t block = at < blockStarts[1] ? 0 : 1;
      std::string kept = out, expected = data;
      kept.erase(block * kPiece, kPiece);
      expected.erase(block * kPiece, kPiece);
      EXPECT_TRUE(kept == expected) << "flip at " << at << " reached another piece";
    } else {
      ++refused;
      EXPECT_TRUE(message == readError || message == kMismatch) << "flip at " << at << ": " << message;
    }
  }
  // With seed 11 both outcomes must appear, so both branches above are really exercised.
  EXPECT_GT(refused, 0);
  EXPECT_GT(unnoticed, 0);
}

TEST_F(Files, CompressWritesTheContainerAndCountsItsBytes) {
  const std::string data = englishText(100000, 12);
  // A larger file already in place shows the output is replaced whole, not left with a stale tail.
  put(path("packed"), std::string(500000, 'z'));  // replaced, not overwritten in place
  EXPECT_EQ(compress(data), quillax::lzrw1Compress(data).size());
  EXPECT_EQ(get(path("packed")), quillax::lzrw1Compress(data));

  Tlzrw1 doit;
  doit.InputFile = path("packed");
  doit.OutputFile = path("out");
  EXPECT_EQ(doit.Decompress(), data.size());
  EXPECT_EQ(get(path("out")), data);
}

TEST_F(Files, DamagedContainersFailAndLeaveNoOutput) {
  const std::string good = quillax::lzrw1Compress(englishText(5000, 13));
  std::string longer = good;
  // Bytes 4 to 7 hold the size; 5001 claims one byte more than the blocks decode to.
  longer.replace(4, 4, le32(5001));
  const std::string name = path("packed");
  struct Case {
    const char* name;
    std::string container;
    std::string message;
  } cases[] = {
      {"stored size too large", longer, kMismatch},
      {"stored size too small", "WRZL" + le32(4999) + good.substr(8), kMismatch},
      {"no blocks", "WRZL" + le32(0), "Lzrw1 : Error reading from input file : " + name},
      {"signature cut", "WRZ", "Lzrw1 : Error reading from input file : " + name},
      {"size cut", "WRZL\x01", "Lzrw1 : Error reading from input file : " + name},
      {"block cut", good.substr(0, good.size() - 1), "Lzrw1 : Error reading from input file : " + name},
      {"block length beyond any piece", "WRZL" + le32(0) + le16(kPiece + 2) + std::string(kPiece + 2, 'x'), kMismatch},
      {"copy from before the block", "WRZL" + le32(3) + le16(5) + std::string("\x40\x80\x00\x00\x50", 5), kMismatch},
      {"other signature", "ABCD" + good.substr(4), name + " : Lzrw1 decompression : this file has no valid header !"},
      {"the other method's signature", "!HZL" + good.substr(4), name + " : Lzrw1 decompression : this file has no valid header !"},
  };
  // "left over" is written first, so its absence afterwards shows a failed Decompress leaves no
  // output file, old or partial.
  for (const auto& c : cases) {
    put(path("out"), "left over");
    EXPECT_EQ(decompressError(c.container), c.message) << c.name;
    EXPECT_FALSE(exists(path("out"))) << c.name;
  }
}

TEST_F(Files, FileErrorsNameTheFile) {
  const std::string missing = path("missing");
  const std::string nowhere = path("no-such-dir/out");
  put(path("in"), "some text");
  auto run = [](const std::string& in, const std::string& out, bool pack) {
    Tlzrw1 doit;
    doit.InputFile = in;
    doit.OutputFile = out;
    return errorOf([&] { pack ? doit.Compress() : doit.Decompress(); });
  };
  // A missing input fails Compress when getting its size but Decompress when opening it, so the
  // messages differ.
  EXPECT_EQ(run(missing, path("out"), true), "Lzrw1 compression : Failed to obtain the size of : " + missing);
  EXPECT_EQ(run(missing, path("out"), false), "Lzrw1 (de)compression : Failed to open input file : " + missing);
  EXPECT_EQ(run(path("in"), nowhere, true), "Lzrw1 (de)compression : Failed to open output file : " + nowhere);
  EXPECT_EQ(run(path("in"), nowhere, false), "Lzrw1 (de)compression : Failed to open output file : " + nowhere);
  EXPECT_FALSE(exists(path("out")));
  // Packing or unpacking a file onto itself would empty it first.
  const std::string same = dir.filePath("./in").toStdString();
  EXPECT_EQ(run(path("in"), same, true), "Lzrw1 (de)compression : Failed to open output file : " + same);
  EXPECT_EQ(run(path("in"), same, false), "Lzrw1 (de)compression : Failed to open output file : " + same);
  EXPECT_EQ(get(path("in")), "some text");
}

}  // namespace
