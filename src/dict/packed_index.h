#pragma once
// A set of short plain words kept whole in the index, so that an answer
// needs one memory probe and no look at the list.
//
// A word of 13 bytes or fewer made of A-Z and spaces (padded to 16 with
// spaces) packs into a number below 27^13 < 2^62: base 27, a space 0, A to
// Z 1 to 26. The numbers live in a two-choice cuckoo table of 8-lane
// buckets, one cache line each; both buckets of a word are read at once, so
// their memory waits overlap, and the table runs about nine tenths full.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "dict/word_key.h"

namespace quillax::dict {

class PackedIndex {
 public:
  // The packed form of 16 word bytes held as two little-endian halves, or
  // false when they do not pack. Works on whole registers: no byte steps.
  static bool pack(std::uint64_t low, std::uint64_t high, std::uint64_t& code);
  // The same for the 14 bytes of a record.
  static bool pack(const unsigned char* word, std::uint64_t& code);

  // Indexes every record whose word packs; false if the table could not be
  // filled (which the caller treats as a reason to use another index).
  bool build(const RecordList& records);
  // Uses a table that another build laid out (see table() and buckets());
  // it must outlive the index.
  void view(const std::uint64_t* slots, std::size_t buckets);
  bool contains(std::uint64_t code) const;
  std::size_t bytes() const { return buckets_ * kLanes * sizeof(std::uint64_t); }
  const std::uint64_t* table() const { return slots_; }
  std::size_t buckets() const { return buckets_; }

 private:
  static constexpr std::size_t kLanes = 8;

  std::pair<std::size_t, std::size_t> bucketsOf(std::uint64_t code) const;
  bool fill(const RecordList& records);
  bool insert(std::uint64_t entry, std::uint64_t& rng);

  LineArray<std::uint64_t> owned_;  // empty when viewing a table
  const std::uint64_t* slots_ = nullptr;  // code + 1, 0 when empty
  std::size_t buckets_ = 0;
};

namespace swar {
inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ull;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each byte whose value lies in [lo, hi] (hi < 0x80).
constexpr std::uint64_t inRange(std::uint64_t x, unsigned lo, unsigned hi) {
  const std::uint64_t t = x & kLow7;
  return (t + kOnes * (0x80 - lo)) & ~(t + kOnes * (0x7F - hi)) & ~x & kHigh;
}

// Eight base-27 digits, one a byte, the first the most significant.
constexpr std::uint64_t base27(std::uint64_t digits) {
  const std::uint64_t pairs = (digits & 0x00FF00FF00FF00FFull) * 27 + ((digits >> 8) & 0x00FF00FF00FF00FFull);
  const std::uint64_t quads = (pairs & 0x0000FFFF0000FFFFull) * 729 + ((pairs >> 16) & 0x0000FFFF0000FFFFull);
  return (quads & 0xFFFFFFFFull) * 531441 + (quads >> 32);
}
}  // namespace swar

inline bool PackedIndex::pack(std::uint64_t low, std::uint64_t high, std::uint64_t& code) {
  using namespace swar;
  auto plain = [](std::uint64_t x) { return inRange(x, 'A', 'Z') | inRange(x ^ (kOnes * ' '), 0, 0); };
  constexpr std::uint64_t kDigit = kOnes * 0x1F;  // a space is 0, A to Z 1 to 26
  const std::uint64_t lowDigits = low & kDigit, highDigits = high & kDigit;
  // Bytes 13..15 must be spaces; then the high half holds five digits.
  code = base27(lowDigits) * 14348907 + base27(highDigits << 24);  // 27^5
  return ((plain(low) & plain(high)) == kHigh) & ((highDigits >> 40) == 0);
}

inline std::pair<std::size_t, std::size_t> PackedIndex::bucketsOf(std::uint64_t code) const {
  std::uint64_t h = code * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  // Multiply-shift maps 32 bits onto any bucket count without a division.
  return {static_cast<std::size_t>((h & 0xFFFFFFFFu) * buckets_ >> 32),
          static_cast<std::size_t>((h >> 32) * buckets_ >> 32)};
}

inline bool PackedIndex::contains(std::uint64_t code) const {
  const auto [first, second] = bucketsOf(code);
  const std::uint64_t* a = slots_ + first * kLanes;
  const std::uint64_t* b = slots_ + second * kLanes;
  const std::uint64_t wanted = code + 1;
  bool found = false;
  for (std::size_t lane = 0; lane < kLanes; ++lane) found |= (a[lane] == wanted) | (b[lane] == wanted);
  return found;
}

}  // namespace quillax::dict
