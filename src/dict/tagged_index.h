#pragma once
// A hash index over chosen records that keeps only record numbers: each
// answer is checked against the record itself, so it serves any list.
//
// Buckets of 16 32-bit entries, one cache line each; an entry is
// tag | (record index + 1), 0 when empty. Buckets fill in order and overflow
// into the next, so a bucket with an empty lane ends every search that
// reaches it; at a load under one half that is nearly always the first.
#include <cstddef>
#include <cstdint>

#include "dict/word_key.h"

namespace quillax::dict {

class TaggedIndex {
 public:
  // Indexes the records for which `wanted(word bytes)` holds; repeats (which
  // are adjacent in a sorted list) once.
  template <class Wanted>
  void build(const RecordList& records, Wanted wanted);

  // Uses a table that another build laid out over the same records (see
  // table(), mask() and indexBits()); both must outlive the index.
  void view(const RecordList& records, const std::uint32_t* slots, std::uint32_t mask, unsigned indexBits);

  bool contains(const WordKey& key) const;
  std::size_t bytes() const { return slots_ ? (std::size_t{mask_} + 1) * kBucketBytes : 0; }
  const std::uint32_t* table() const { return slots_; }
  std::uint32_t mask() const { return mask_; }
  unsigned indexBits() const { return indexBits_; }

 private:
  static constexpr std::size_t kLanes = 16;
  static constexpr std::size_t kBucketBytes = kLanes * sizeof(std::uint32_t);

  void allocate(std::size_t entries);
  void insert(const WordKey& key, std::size_t index);
  std::uint32_t tagOf(std::uint64_t hash) const;

  const RecordList* records_ = nullptr;
  LineArray<std::uint32_t> owned_;  // empty when viewing a table
  const std::uint32_t* slots_ = nullptr;
  std::uint32_t mask_ = 0;  // bucket count - 1
  unsigned indexBits_ = 0;
};

template <class Wanted>
void TaggedIndex::build(const RecordList& records, Wanted wanted) {
  records_ = &records;
  std::size_t chosen = 0;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < records.count(); ++i) chosen += wanted(records.word(i, scratch));
  allocate(chosen);
  WordKey previous{};
  bool first = true;
  for (std::size_t i = 0; i < records.count(); ++i) {
    const unsigned char* word = records.word(i, scratch);
    if (!wanted(word)) continue;
    const WordKey k = loadKey(word);
    if (!first && k == previous) continue;
    first = false;
    previous = k;
    insert(k, i);
  }
}

}  // namespace quillax::dict
