#include "dict/tagged_index.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quillax::dict {
namespace {

// Lanes of one 16-entry bucket whose tag equals `tag`, and lanes that are empty.
struct Lanes {
  unsigned match;
  unsigned empty;
};

Lanes scan(const std::uint32_t* bucket, std::uint32_t tag, std::uint32_t tagMask) {
#ifdef __SSE2__
  // Four 4-lane compares narrowed to 16 bytes make one 16-bit mask each.
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(tag));
  const __m128i mask = _mm_set1_epi32(static_cast<int>(tagMask));
  const auto* quads = reinterpret_cast<const __m128i*>(bucket);
  __m128i tagged[4], zero[4];
  for (unsigned q = 0; q < 4; ++q) {
    const __m128i e = _mm_load_si128(quads + q);
    tagged[q] = _mm_cmpeq_epi32(_mm_and_si128(e, mask), wanted);
    zero[q] = _mm_cmpeq_epi32(e, _mm_setzero_si128());
  }
  auto narrow = [](const __m128i* c) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(c[0], c[1]), _mm_packs_epi32(c[2], c[3]))));
  };
  return {narrow(tagged), narrow(zero)};
#else
  Lanes lanes{0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    lanes.match |= unsigned{(bucket[i] & tagMask) == tag} << i;
    lanes.empty |= unsigned{bucket[i] == 0} << i;
  }
  return lanes;
#endif
}

}  // namespace

void TaggedIndex::allocate(std::size_t entries) {
  indexBits_ = static_cast<unsigned>(std::bit_width(records_->count()));
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(1, (2 * entries + kLanes - 1) / kLanes));
  owned_ = makeLineArray<std::uint32_t>(buckets * kLanes);
  slots_ = owned_.get();
  mask_ = static_cast<std::uint32_t>(buckets - 1);
}

std::uint32_t TaggedIndex::tagOf(std::uint64_t hash) const {
  // The high bits of the hash, never 0 (the forced bit), so no tag equals an empty lane.
  const std::uint32_t tagMask = ~((std::uint32_t{1} << indexBits_) - 1);
  return (static_cast<std::uint32_t>(hash >> 32) & tagMask) | (std::uint32_t{1} << indexBits_);
}

void TaggedIndex::insert(const WordKey& key, std::size_t index) {
  const std::uint64_t h = hashKey(key);
  std::size_t b = h & mask_;
  unsigned empty;
  while ((empty = scan(slots_ + b * kLanes, 0, ~0u).match) == 0) b = (b + 1) & mask_;
  owned_[b * kLanes + std::countr_zero(empty)] = tagOf(h) | static_cast<std::uint32_t>(index + 1);
}

void TaggedIndex::view(const RecordList& records, const std::uint32_t* slots, std::uint32_t mask,
                       unsigned indexBits) {
  owned_.reset();
  records_ = &records;
  slots_ = slots;
  mask_ = mask;
  indexBits_ = indexBits;
}

bool TaggedIndex::contains(const WordKey& key) const {
  const std::uint64_t h = hashKey(key);
  const std::uint32_t tag = tagOf(h);
  const std::uint32_t indexMask = (std::uint32_t{1} << indexBits_) - 1;

  // The usual case has no branch on the answer, so that the memory waits
  // of lookups in a row can overlap: compare the record of the first lane
  // whose tag matches (record 0, always at hand, when none does). The first
  // bucket settles it unless a tag matched another word or the bucket is
  // full; then the probe goes on bucket by bucket.
  std::size_t b = h & mask_;
  const std::uint32_t* bucket = slots_ + b * kLanes;
  Lanes lanes = scan(bucket, tag, ~indexMask);
  const std::uint32_t entry = bucket[std::countr_zero(lanes.match | (1u << kLanes)) % kLanes];
  const std::uint32_t slot = (entry & indexMask) & (0u - std::uint32_t{lanes.match != 0});
  const bool equal = (lanes.match != 0) & (records_->key(slot - (slot != 0)) == key);
  if (__builtin_expect(equal | ((lanes.match == 0) & (lanes.empty != 0)), 1)) return equal;

  for (;;) {
    for (unsigned m = lanes.match; m != 0; m &= m - 1)
      if (records_->key((bucket[std::countr_zero(m)] & indexMask) - 1) == key) return true;
    if (lanes.empty != 0) return false;
    b = (b + 1) & mask_;
    bucket = slots_ + b * kLanes;
    lanes = scan(bucket, tag, ~indexMask);
  }
}

}  // namespace quillax::dict
