/*
 * Builds and queries the packed-word cuckoo table. build counts the words that pack, sizes the
 * table, and calls fill, which runs insert on each distinct code. When filling fails, build grows
 * the table and starts again. view instead reads a table that another build laid out.
 */
#include "dict/packed_index.h"

#include <cstring>

namespace quillax::dict {
namespace {

constexpr double kLoad = 0.9;
constexpr int kMaxKicks = 2000;
constexpr int kMaxGrowth = 8;

}  // namespace

bool PackedIndex::pack(const unsigned char* word, std::uint64_t& code) {
  // high is preset to spaces, so the two bytes past the record's 14 read as padding spaces.
  std::uint64_t low = 0, high = swar::kOnes * ' ';
  std::memcpy(&low, word, 8);
  std::memcpy(&high, word + 8, kWordBytes - 8);
  return pack(low, high, code);
}

bool PackedIndex::insert(std::uint64_t entry, std::uint64_t& rng) {
  for (int kick = 0; kick < kMaxKicks; ++kick) {
    // Entries hold code + 1 so that 0 can mark an empty lane; subtracting 1 gets back the code to
    // hash.
    const auto [first, second] = bucketsOf(entry - 1);
    for (std::size_t b : {first, second})
      for (std::size_t lane = 0; lane < kLanes; ++lane)
        if (owned_[b * kLanes + lane] == 0) {
          owned_[b * kLanes + lane] = entry;
          return true;
        }
    // Both full: put the word in place of a random one, which moves on.
    rng = rng * 6364136223846793005ull + 1442695040888963407ull;
    // The top bit of the generator picks the bucket and bits 40 and up pick the lane; the word
    // that is pushed out is placed next.
    const std::size_t b = (rng >> 63) ? first : second;
    std::swap(entry, owned_[b * kLanes + (rng >> 40) % kLanes]);
  }
  return false;
}

bool PackedIndex::fill(const RecordList& records) {
  std::uint64_t rng = 12345, code = 0, previous = ~0ull;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < records.count(); ++i) {
    // previous starts at ~0, which no code can equal, because codes are below 2^62.
    if (!pack(records.word(i, scratch), code) || code == previous) continue;  // repeats are adjacent
    previous = code;
    if (!insert(code + 1, rng)) return false;
  }
  return true;
}

bool PackedIndex::build(const RecordList& records) {
  std::size_t words = 0;
  std::uint64_t code = 0;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < records.count(); ++i) words += pack(records.word(i, scratch), code);
  // For example, 9000 packable words give 9000 / (8 * 0.9) = 1250 buckets, plus 1, so 1251.
  buckets_ = static_cast<std::size_t>(static_cast<double>(words) / (kLanes * kLoad)) + 1;
  for (int attempt = 0; attempt < kMaxGrowth; ++attempt) {
    owned_ = makeLineArray<std::uint64_t>(buckets_ * kLanes);
    slots_ = owned_.get();
    if (fill(records)) return true;
    // Each retry adds about a sixteenth, so 1251 buckets become 1251 + 78 + 1 = 1330.
    buckets_ += buckets_ / 16 + 1;
  }
  owned_.reset();
  slots_ = nullptr;
  buckets_ = 0;
  return false;
}

void PackedIndex::view(const std::uint64_t* slots, std::size_t buckets) {
  owned_.reset();
  slots_ = slots;
  buckets_ = buckets;
}

}  // namespace quillax::dict
