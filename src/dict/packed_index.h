#pragma once
// A set of short plain words kept whole in the index, so that an answer
// needs one memory probe and no look at the list.
//
// A word of 13 bytes or fewer made of A-Z and spaces (padded to 14 with a
// space last) packs into a number below 27^13 < 2^62: base 27, a space 0,
// A to Z 1 to 26. The numbers live in a two-choice cuckoo table of 8-lane
// buckets, one cache line each; both buckets of a word are read at once, so
// their memory waits overlap, and the table runs about nine tenths full.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "dict/word_key.h"

namespace quillax::dict {

class PackedIndex {
 public:
  // The packed form of 14 word bytes, or false when they do not pack.
  static bool pack(const unsigned char* word, std::uint64_t& code);

  // Indexes every record whose word packs; false if the table could not be
  // filled (which the caller treats as a reason to use another index).
  bool build(const RecordList& records);
  bool contains(std::uint64_t code) const;
  std::size_t bytes() const { return buckets_ * kLanes * sizeof(std::uint64_t); }

 private:
  static constexpr std::size_t kLanes = 8;

  std::pair<std::size_t, std::size_t> bucketsOf(std::uint64_t code) const;
  bool fill(const RecordList& records);
  bool insert(std::uint64_t entry, std::uint64_t& rng);

  LineArray<std::uint64_t> slots_;  // code + 1, 0 when empty
  std::size_t buckets_ = 0;
};

}  // namespace quillax::dict
