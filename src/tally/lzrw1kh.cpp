#include "tally/lzrw1kh.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quillax::lzrw1kh {
namespace {

constexpr std::uint8_t kStored = 0x80;
constexpr std::uint8_t kCoded = 0x40;
constexpr std::uint16_t kEmpty = 0xFFFF;
constexpr std::size_t kMaxOffset = 4095;
constexpr std::size_t kMinCopy = 3;
constexpr std::size_t kMaxCopy = 18;
constexpr std::size_t kMinRun = 16;
constexpr std::size_t kMaxRun = 4095;
constexpr unsigned kGroup = 16;

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

void put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v >> 8);
  at[1] = static_cast<std::uint8_t>(v);
}

// How many bytes from `here` equal those from `earlier`, up to `limit`
// (at most kMaxCopy); both ranges lie inside the piece.
std::size_t matchLength(const std::uint8_t* earlier, const std::uint8_t* here, std::size_t limit) {
  static_assert(std::endian::native == std::endian::little);
  if (limit == kMaxCopy) {
    if (std::uint64_t x = load64(earlier) ^ load64(here)) return std::countr_zero(x) / 8;
    if (std::uint64_t x = load64(earlier + 8) ^ load64(here + 8)) return 8 + std::countr_zero(x) / 8;
    if (earlier[16] != here[16]) return 16;
    return earlier[17] == here[17] ? 18 : 17;
  }
  std::size_t m = 0;
  while (m < limit && earlier[m] == here[m]) ++m;
  return m;
}

// The format's hash of the three bytes at p: (((b0 * 16) ^ b1) * 16 ^ b2) *
// 40543, bits 4 to 15. Only the low 16 bits of the product matter.
std::uint16_t hashAt(const std::uint8_t* p) {
  const auto x = static_cast<std::uint16_t>(p[0] << 8 ^ p[1] << 4 ^ p[2]);
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(x * 40543u) >> 4);
}

}  // namespace

std::size_t Coder::compress(const std::uint8_t* src, std::size_t len, std::uint8_t* dst) {
  table_.fill(kEmpty);
  // Below fastEnd a match may run its full 18 bytes inside the piece. The
  // hashes there do not depend on the coding, so one pass (which the
  // compiler vectorises) computes them all up front.
  const std::size_t fastEnd = len > kMaxCopy ? len - kMaxCopy + 1 : 0;
  for (std::size_t i = 0; i < fastEnd; ++i) hashes_[i] = hashAt(src + i);
  dst[0] = kCoded;
  std::size_t control = 1;  // where the current group's control word goes
  std::size_t out = 3;
  std::size_t p = 0;
  unsigned items = 0;
  std::uint32_t bits = 0;

  while (p < len && out <= len) {
    if (items == kGroup) {
      put16(dst + control, bits);
      control = out;
      out += 2;
      items = 0;
      bits = 0;
    }
    ++items;
    const std::uint8_t b0 = src[p];
    // Runs are rare in text; one compare rules out most positions.
    if (p + 1 < len && src[p + 1] == b0) {
      std::size_t run = 2;
      while (p + run < len && run < kMaxRun && src[p + run] == b0) ++run;
      if (run >= kMinRun) {
        const std::size_t extra = run - kMinRun;
        dst[out] = 0;
        dst[out + 1] = static_cast<std::uint8_t>(extra >> 8);
        dst[out + 2] = static_cast<std::uint8_t>(extra);
        dst[out + 3] = b0;
        out += 4;
        p += run;
        bits = bits << 1 | 1;
        continue;
      }
    }
    std::size_t length = 0, offset = 0;
    if (p < fastEnd) {
      // The copy-or-literal decision is data, so it is mispredicted often;
      // it is made from the precomputed hash and the first bytes kept
      // beside each table entry (two loads, not three), which makes a
      // wrong guess cheaper to undo. heads_ is kept only here; positions
      // past fastEnd never read it.
      const std::uint16_t h = hashes_[p];
      const std::size_t candidate = table_[h];
      const std::uint32_t head = heads_[h];
      std::uint32_t here;
      std::memcpy(&here, src + p, 4);
      table_[h] = static_cast<std::uint16_t>(p);
      heads_[h] = here;
      offset = p - candidate;
      // An empty entry (0xFFFF) lies beyond every position, so it fails too.
      // One branch for both tests (bitwise, not short-circuit): it is the
      // copy-or-literal guess itself.
      if ((offset <= kMaxOffset) & (((head ^ here) & 0xFFFFFF) == 0)) length = matchLength(src + candidate, src + p, kMaxCopy);
    } else if (len - p >= kMinCopy) {
      // With fewer than three bytes left no copy can be found, and the
      // probe the format makes there updates a table entry no later
      // position can use, so skipping it leaves the output unchanged (and
      // stays inside src).
      const std::uint32_t h = hashAt(src + p);
      const std::size_t candidate = table_[h];
      table_[h] = static_cast<std::uint16_t>(p);
      offset = p - candidate;
      if (offset <= kMaxOffset) length = matchLength(src + candidate, src + p, len - p);
    }
    // Both item kinds are written the same way: a literal leaves a stray
    // byte at out + 1, which the next item or control word overwrites.
    const bool copy = length >= kMinCopy;
    const std::uint32_t item = static_cast<std::uint32_t>(offset << 4 | ((length - kMinCopy) & 15));
    dst[out] = copy ? static_cast<std::uint8_t>(item >> 8) : b0;
    dst[out + 1] = static_cast<std::uint8_t>(item);
    out += 1 + copy;
    p += copy ? length : 1;
    bits = bits << 1 | copy;
  }
  put16(dst + control, (bits << (kGroup - items)) & 0xFFFF);

  if (out <= len) return out;
  dst[0] = kStored;
  if (len != 0) std::memcpy(dst + 1, src, len);  // src may be null when len is 0
  return len + 1;
}

namespace {

// One copy or run item at src[in], the slow and careful way; the caller has
// checked that its bytes are there. Returns false when the item is damaged.
// Inlined so that in and out stay in registers in the loops that call it.
[[gnu::always_inline]] inline bool expand(const std::uint8_t* src, std::size_t& in, std::uint8_t* dst, std::size_t& out) {
  const std::size_t offset = std::size_t{src[in]} << 4 | src[in + 1] >> 4;
  if (offset == 0) {
    const std::size_t length = (std::size_t{src[in + 1]} % 16 << 8 | src[in + 2]) + kMinRun;
    if (length > kPieceSize - out) return false;
    std::memset(dst + out, src[in + 3], length);
    in += 4;
    out += length;
    return true;
  }
  const std::size_t length = std::size_t{src[in + 1]} % 16 + kMinCopy;
  if (offset > out || length > kPieceSize - out) return false;
  for (std::size_t i = 0; i < length; ++i) dst[out + i] = dst[out - offset + i];
  in += 2;
  out += length;
  return true;
}

}  // namespace

std::optional<std::size_t> decompress(const std::uint8_t* src, std::size_t n, std::uint8_t* dst) {
  if (n == 0) return 0;
  if (src[0] == kStored) {
    if (n - 1 > kPieceSize) return std::nullopt;
    std::memcpy(dst, src + 1, n - 1);
    return n - 1;
  }
  std::size_t in = 1, out = 0;
  // One step of the fast loop takes a stretch of literals (at most 16, one
  // 16-byte move) and the copy after it: it reads at most 18 bytes of the
  // block and writes at most 16 + 24 (the copy's strides). While there is
  // that much input and room left it checks only what the data itself can
  // get wrong; the careful loop below does the rest.
  constexpr std::size_t kStepIn = 16 + 2;
  constexpr std::size_t kStepOut = 16 + kMaxCopy;
  static_assert(16 + 24 <= kStepOut + kSlack);
  // Never true for a short block: in starts at 1.
  const std::size_t inEnd = n >= kStepIn ? n - kStepIn : 0;
  constexpr std::size_t outEnd = kPieceSize - kStepOut;
  while (in < n) {
    if (n - in < 2) return std::nullopt;
    // First item in bit 31; the marker bit below the control word reaches
    // bit 31 exactly when all 16 items are done.
    std::uint32_t bits = (std::uint32_t{src[in]} << 8 | src[in + 1]) << 16 | 0x8000;
    constexpr std::uint32_t kGroupDone = 0x80000000u;
    in += 2;
    // The offset test below relies on out >= 8 (out only grows).
    if (out >= 8) {
      while (in <= inEnd && out <= outEnd) {
        const unsigned literals = std::countl_zero(bits);  // the marker bounds it by 16
        std::memcpy(dst + out, src + in, 16);
        in += literals;
        out += literals;
        bits <<= literals;
        if (bits == kGroupDone) break;
        bits <<= 1;
        // Runs (offset 0), offsets under 8 and copies from before the
        // block in one rarely taken branch: with out >= 8 the unsigned
        // compare catches all three.
        const std::size_t offset = std::size_t{src[in]} << 4 | src[in + 1] >> 4;
        if (__builtin_expect(offset - 8 > out - 8, 0)) {
          if (offset == 0 && n - in < 4) return std::nullopt;  // a run cut short
          if (!expand(src, in, dst, out)) return std::nullopt;
          // A run may have used up the room this loop counts on.
          if (offset == 0) break;
          continue;
        }
        // 8-byte strides read only bytes already final when the offset is
        // 8 or more, so copies that overlap themselves come out right.
        std::uint8_t* to = dst + out;
        const std::uint8_t* from = to - offset;
        std::memcpy(to, from, 8);
        std::memcpy(to + 8, from + 8, 8);
        std::memcpy(to + 16, from + 16, 8);
        out += std::size_t{src[in + 1]} % 16 + kMinCopy;
        in += 2;
      }
    }
    for (; bits != kGroupDone && in < n; bits <<= 1) {
      if (static_cast<std::int32_t>(bits) >= 0) {
        if (out >= kPieceSize) return std::nullopt;
        dst[out++] = src[in++];
        continue;
      }
      if (n - in < 2) return std::nullopt;
      if (src[in] == 0 && src[in + 1] >> 4 == 0 && n - in < 4) return std::nullopt;
      if (!expand(src, in, dst, out)) return std::nullopt;
    }
  }
  return out;
}

}  // namespace quillax::lzrw1kh
