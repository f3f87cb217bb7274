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

}  // namespace

std::size_t Coder::compress(const std::uint8_t* src, std::size_t len, std::uint8_t* dst) {
  table_.fill(kEmpty);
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
    const std::uint8_t b0 = src[p];
    std::size_t run = 1;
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
    } else {
      std::size_t length = 0, offset = 0;
      // With fewer than three bytes left no copy can be found, and the probe
      // the format makes there updates a table entry no later position can
      // use, so skipping it leaves the output unchanged (and stays inside src).
      if (len - p >= kMinCopy) {
        const std::uint32_t h = (((((std::uint32_t{b0} << 4) ^ src[p + 1]) << 4) ^ src[p + 2]) * 40543u >> 4) & 4095u;
        const std::uint16_t candidate = table_[h];
        table_[h] = static_cast<std::uint16_t>(p);
        if (candidate != kEmpty && p - candidate <= kMaxOffset) {
          const std::size_t m = matchLength(src + candidate, src + p, std::min(kMaxCopy, len - p));
          if (m >= kMinCopy) {
            length = m;
            offset = p - candidate;
          }
        }
      }
      if (length != 0) {
        put16(dst + out, static_cast<std::uint32_t>(offset << 4 | (length - kMinCopy)));
        out += 2;
        p += length;
        bits = bits << 1 | 1;
      } else {
        dst[out++] = b0;
        ++p;
        bits <<= 1;
      }
    }
    ++items;
  }
  put16(dst + control, (bits << (kGroup - items)) & 0xFFFF);

  if (out <= len) return out;
  dst[0] = kStored;
  if (len != 0) std::memcpy(dst + 1, src, len);  // src may be null when len is 0
  return len + 1;
}

namespace {

// One copy or run item at src[in]; the caller has checked that its bytes
// are there. Returns false when the item is damaged.
bool expand(const std::uint8_t* src, std::size_t& in, std::uint8_t* dst, std::size_t& out, bool roomy) {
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
  std::uint8_t* to = dst + out;
  const std::uint8_t* from = to - offset;
  if (roomy && offset >= 8) {
    // Forward 8-byte strides stay correct for overlapping copies as long as
    // each stride reads only bytes already written; the tail is slack.
    std::memcpy(to, from, 8);
    std::memcpy(to + 8, from + 8, 8);
    std::memcpy(to + 16, from + 16, 8);
  } else {
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
  }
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
  // A group of 16 items reads at most 64 bytes and, runs aside, writes at
  // most 16 * 18; with that much room (plus the 16-byte literal stride) the
  // fast loop checks only what the data itself can get wrong.
  constexpr std::size_t kFastIn = 2 + kGroup * 4 + 16;
  constexpr std::size_t kFastOut = kGroup * kMaxCopy;
  while (in < n) {
    if (n - in < 2) return std::nullopt;
    std::uint32_t bits = (std::uint32_t{src[in]} << 8 | src[in + 1]) << 16;  // first item in bit 31
    in += 2;
    unsigned left = kGroup;
    if (n - in >= kFastIn - 2 && kPieceSize - out >= kFastOut) {
      while (left > 0) {
        if (static_cast<std::int32_t>(bits) >= 0) {
          // A stretch of literals: copy 16 bytes, keep as many as there are.
          const unsigned literals = std::min<unsigned>(std::countl_zero(bits), left);
          std::memcpy(dst + out, src + in, 16);
          in += literals;
          out += literals;
          bits <<= literals;
          left -= literals;
        } else {
          const bool run = src[in] == 0 && src[in + 1] >> 4 == 0;
          if (!expand(src, in, dst, out, true)) return std::nullopt;
          bits <<= 1;
          --left;
          // A run may have used up the room the fast loop counts on; the
          // checked loop below finishes the group.
          if (run) break;
        }
      }
    }
    for (; left > 0 && in < n; --left, bits <<= 1) {
      if (static_cast<std::int32_t>(bits) >= 0) {
        if (out >= kPieceSize) return std::nullopt;
        dst[out++] = src[in++];
        continue;
      }
      if (n - in < 2) return std::nullopt;
      if (src[in] == 0 && src[in + 1] >> 4 == 0 && n - in < 4) return std::nullopt;
      if (!expand(src, in, dst, out, false)) return std::nullopt;
    }
  }
  return out;
}

}  // namespace quillax::lzrw1kh
