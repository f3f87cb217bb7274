/*
 * Tests the LZRW1-KH coder and decoder. Fixed inputs must give fixed blocks, and the coder must
 * write byte for byte what a plain step-by-step reference writes. Every block must decode back and
 * may grow the input by at most one byte. The decoder must refuse damaged blocks and never step
 * outside its buffers. code and decode size their buffers exactly as the contract asks, and decode
 * turns a refusal into nullopt.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tally/lzrw1kh.h"

namespace lz = quillax::lzrw1kh;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes code(const Bytes& piece) {
  lz::Coder coder;
  // The coder may write up to kSlack bytes beyond the piece size; the result is then trimmed to
  // the length compress returns.
  Bytes out(piece.size() + lz::kSlack);
  out.resize(coder.compress(piece.data(), piece.size(), out.data()));
  return out;
}

std::optional<Bytes> decode(const Bytes& block) {
  // Exactly the buffers the contract asks for, on the heap so that ASan sees
  // any step outside them.
  Bytes out(lz::kPieceSize + lz::kSlack);
  auto n = lz::decompress(block.data(), block.size(), out.data());
  if (!n) return std::nullopt;
  out.resize(*n);
  return out;
}

// The coder's steps as plainly as they can be written: one probe at every
// position without a run, bytes past the end read as 0. The coder under test
// takes short cuts and must still write the very same bytes.
Bytes referenceCode(const Bytes& src) {
  const std::size_t len = src.size();
  // One slot per 12-bit hash value holds the last position seen there; 0xFFFF marks an empty slot.
  std::vector<std::uint16_t> table(4096, 0xFFFF);
  // A header byte plus a placeholder for the first control word; control indexes the word now
  // being filled.
  Bytes out = {0x40, 0, 0};
  std::size_t control = 1, p = 0;
  unsigned items = 0, bits = 0;
  auto at = [&](std::size_t i) -> unsigned { return i < len ? src[i] : 0; };
  // Coding stops as soon as the output outgrows the input, and the piece is then stored instead.
  while (p < len && out.size() <= len) {
    // After 16 items the control word is full. Its bits are written into place and two bytes are
    // reserved for the next word.
    if (items == 16) {
      out[control] = bits >> 8 & 255, out[control + 1] = bits & 255;
      control = out.size();
      out.insert(out.end(), {0, 0});
      items = 0;
    }
    std::size_t run = 1;
    while (p + run < len && src[p + run] == src[p] && run < 4095) ++run;
    // Runs are tested before the hash, so a run neither probes nor updates the table. A run of 20
    // becomes four bytes: zero, then 20 - 16 = 4 as the two bytes 0 and 4, then the repeated byte.
    if (run >= 16) {
      out.insert(out.end(), {0, std::uint8_t((run - 16) >> 8), std::uint8_t(run - 16), src[p]});
      p += run;
      bits = (bits * 2 + 1) & 0xFFFF;
    } else {
      // Bytes past the end hash as 0, so the last one or two positions still probe.
      unsigned h = ((((at(p) * 16) ^ at(p + 1)) * 16 ^ at(p + 2)) * 40543u >> 4) & 4095;
      std::size_t c = table[h], m = 0;
      // A candidate counts only if it lies fewer than 4096 bytes back. The match is at most 18
      // bytes long and stops at the end of the piece.
      if (c != 0xFFFF && p - c < 4096)
        while (m < 18 && p + m < len && src[c + m] == src[p + m]) ++m;
      // The slot takes the current position whether or not it matched, so a colliding triple
      // displaces the older one.
      table[h] = std::uint16_t(p);
      if (m >= 3) {
        // Offset and length minus 3 share 16 bits, high byte first. For example, offset 3 and
        // length 18 give 3 * 16 + 15 = 63, written as 0 and 63.
        std::size_t v = (p - c) * 16 + m - 3;
        out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        p += m;
        bits = (bits * 2 + 1) & 0xFFFF;
      } else {
        out.push_back(src[p++]);
        bits = (bits * 2) & 0xFFFF;
      }
    }
    ++items;
  }
  // Bits were shifted in from the right, one per item: 1 for a run or copy, 0 for a literal. The
  // last word is moved to the top, so a literal followed by a copy gives binary 01, shifted by 14
  // to 0x4000.
  bits = (bits << (16 - items)) & 0xFFFF;
  out[control] = bits >> 8, out[control + 1] = bits & 255;
  // An empty piece never enters the loop and leaves three bytes, so it is stored as the lone
  // header byte.
  if (out.size() <= len) return out;
  out = {0x80};
  out.insert(out.end(), src.begin(), src.end());
  return out;
}

Bytes runsOf(int count, std::size_t length) {
  Bytes piece;
  for (int i = 0; i < count; ++i) piece.insert(piece.end(), length, static_cast<std::uint8_t>('a' + i));
  return piece;
}

Bytes runItems(int count, std::uint8_t fill) {
  Bytes items;
  for (int i = 0; i < count; ++i) items.insert(items.end(), {0x00, 0x0F, 0xEF, fill});  // 4095 bytes each
  return items;
}

TEST(Lzrw1khCoder, WritesTheBlocksOfTheFormat) {
  Bytes seventeenRuns = {0x40, 0xFF, 0xFF};
  for (int i = 0; i < 17; ++i) {
    // The seventeenth run needs a second control word, which is inserted before its item.
    if (i == 16) seventeenRuns.insert(seventeenRuns.end(), {0x80, 0x00});
    seventeenRuns.insert(seventeenRuns.end(), {0x00, 0x00, 0x00, static_cast<std::uint8_t>('a' + i)});
  }
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    const char* name;
    Bytes piece;
    Bytes block;
  } cases[] = {
      {"empty piece is stored", {}, {0x80}},
      {"15 equal bytes: a literal, then a copy overlapping itself", Bytes(15, 'x'), {0x40, 0x40, 0x00, 'x', 0x00, 0x1B}},
      {"16 equal bytes: one run", Bytes(16, 'x'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'x'}},
      {"20 equal bytes: one run", Bytes(20, 'x'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'x'}},
      {"5000 equal bytes: the longest run, then the rest",
       Bytes(5000, 'x'),
       {0x40, 0xC0, 0x00, 0x00, 0x0F, 0xEF, 'x', 0x00, 0x03, 0x79, 'x'}},
      {"copies: 18 bytes at offset 3, then 3 from the position the table kept",
       bytesOf("abcabcabcabcabcabcabcabc"),
       {0x40, 0x18, 0x00, 'a', 'b', 'c', 0x00, 0x3F, 0x01, 0x20}},
      {"hash collision: \"cad\" displaces \"bpt\", so the second \"bpt\" is a literal",
       bytesOf("bptcadbptcadbptcadbptcad"),
       {0x40, 0x01, 0x00, 'b', 'p', 't', 'c', 'a', 'd', 'b', 0x00, 0x6E}},
      {"a seventeenth item opens a second control word", runsOf(17, 16), seventeenRuns},
      {"no repeated three bytes: stored with one byte of overhead", bytesOf(alphabet), [&] {
         Bytes b{0x80};
         b.insert(b.end(), alphabet.begin(), alphabet.end());
         return b;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code(c.piece), c.block) << c.name;
    EXPECT_EQ(decode(c.block), c.piece) << c.name;
  }
}

TEST(Lzrw1khCoder, MatchesTheReferenceStepsOnShortPieces) {
  // Short pieces over a tiny alphabet put matches, runs and group ends
  // near the end of the piece, where the coder's short cuts live.
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) {
    // A fixed seed makes every failure repeatable; pieces hold 0 to 79 bytes over 1 to 4 symbols.
    Bytes piece(rng() % 80);
    const unsigned symbols = 1 + rng() % 4;
    for (auto& b : piece) b = 'a' + rng() % symbols;
    ASSERT_EQ(code(piece), referenceCode(piece)) << std::string(piece.begin(), piece.end());
    ASSERT_EQ(decode(code(piece)), piece);
  }
}

TEST(Lzrw1khCoder, RoundTripsAndNeverGrowsMoreThanOneByte) {
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < lz::kPieceSize) text += "the quick brown fox " + std::to_string(rng() % 1000) + " jumps; ";
  struct Case {
    const char* name;
    Bytes piece;
  } cases[] = {
      {"text", bytesOf(text.substr(0, lz::kPieceSize))},
      {"text, odd length", bytesOf(text.substr(0, 12345))},
      {"random bytes", [&] { Bytes b(lz::kPieceSize); for (auto& x : b) x = rng(); return b; }()},
      {"few symbols", [&] { Bytes b(lz::kPieceSize); for (auto& x : b) x = rng() % 3; return b; }()},
      {"runs of every length", [&] { Bytes b; for (std::size_t n = 1; b.size() + n <= lz::kPieceSize; n += 7) b.insert(b.end(), n, n % 251); return b; }()},
      {"one byte", {42}},
      {"two bytes", {1, 2}},
      {"three equal bytes", {9, 9, 9}},
      {"zeros", Bytes(lz::kPieceSize, 0)},
  };
  for (const auto& c : cases) {
    const Bytes block = code(c.piece);
    EXPECT_EQ(block, referenceCode(c.piece)) << c.name;
    // The stored fallback costs exactly one header byte, which bounds every block.
    EXPECT_LE(block.size(), c.piece.size() + 1) << c.name;
    EXPECT_EQ(decode(block), c.piece) << c.name;
  }
}

TEST(Lzrw1khDecoder, RefusesDamagedBlocks) {
  Bytes fullPiece = {0x40, 0xFF, 0x00};  // 8 runs and 8 literals: exactly 32,768 bytes
  for (Bytes run = runItems(8, 'r'); auto b : run) fullPiece.push_back(b);
  fullPiece.insert(fullPiece.end(), 8, 'l');
  Bytes oneTooMany = fullPiece;
  oneTooMany.insert(oneTooMany.end(), {0x00, 0x00, 'l'});
  Bytes manyRuns = {0x40, 0xFF, 0x80};
  for (Bytes run = runItems(9, 'r'); auto b : run) manyRuns.push_back(b);
  // 16 literals, then 15 more and a run missing its last byte: the run is
  // read after a stretch of literals, where the decoder moves fastest.
  Bytes runCutAfterLiterals = {0x40, 0x00, 0x00};
  runCutAfterLiterals.insert(runCutAfterLiterals.end(), 16, 'l');
  runCutAfterLiterals.insert(runCutAfterLiterals.end(), {0x00, 0x01});
  runCutAfterLiterals.insert(runCutAfterLiterals.end(), 15, 'm');
  runCutAfterLiterals.insert(runCutAfterLiterals.end(), {0x00, 0x01, 0x05});
  Bytes longStored(lz::kMaxBlockSize + 1, 'x');
  longStored[0] = 0x80;

  // A block for exactly a full piece must still decode, so the case with one more literal is
  // refused for its length alone.
  ASSERT_EQ(decode(fullPiece).value_or(Bytes{}).size(), lz::kPieceSize);
  struct Case {
    const char* name;
    Bytes block;
  } cases[] = {
      {"copy from before the block", {0x40, 0x80, 0x00, 0x00, 0x50}},
      {"copy reaching one byte too far back", {0x40, 0x40, 0x00, 'a', 0x00, 0x20}},
      {"control word cut short", {0x40, 0x80}},
      {"copy cut short", {0x40, 0x80, 0x00, 0x12}},
      {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x01, 0x05}},
      {"run cut short after a stretch of literals", runCutAfterLiterals},
      {"runs beyond a piece", manyRuns},
      {"a literal beyond a piece", oneTooMany},
      {"stored block longer than a piece", longStored},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.block), std::nullopt) << c.name;
}

TEST(Lzrw1khDecoder, StaysInsideItsBuffersOnAnyDamage) {
  std::mt19937 rng(99);
  std::string text;
  while (text.size() < lz::kPieceSize) text += "round " + std::to_string(rng() % 97) + " ann 12 bob 7; ";
  const Bytes block = code(bytesOf(text.substr(0, lz::kPieceSize)));
  for (int i = 0; i < 3000; ++i) {
    // Each try cuts the block to at least two bytes and flips one to four bits, never in the
    // header byte.
    Bytes damaged(block.begin(), block.begin() + 2 + rng() % (block.size() - 2));
    for (int flips = 1 + rng() % 4; flips > 0; --flips) damaged[1 + rng() % (damaged.size() - 1)] ^= 1 << rng() % 8;
    auto out = decode(damaged);
    // Damage the decoder accepts need not give the original bytes, but it may never give more than
    // a piece.
    if (out) {
      ASSERT_LE(out->size(), lz::kPieceSize);
    }
  }
}

}  // namespace
