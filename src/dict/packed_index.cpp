#include "dict/packed_index.h"

namespace quillax::dict {
namespace {

constexpr std::uint64_t kPow27_6 = 387420489;  // 27^6
constexpr double kLoad = 0.9;
constexpr int kMaxKicks = 2000;
constexpr int kMaxGrowth = 8;

}  // namespace

bool PackedIndex::pack(const unsigned char* word, std::uint64_t& code) {
  // Two Horner chains of 7 and 6 digits run side by side.
  std::uint64_t high = 0, low = 0;
  unsigned bad = word[13] != ' ';
  for (std::size_t i = 0; i < 13; ++i) {
    const unsigned c = word[i];
    const unsigned letter = c - 'A' < 26;
    bad |= !letter & (c != ' ');
    const std::uint64_t digit = letter ? c - ('A' - 1) : 0;
    if (i < 7) high = high * 27 + digit;
    else low = low * 27 + digit;
  }
  code = high * kPow27_6 + low;
  return !bad;
}

std::pair<std::size_t, std::size_t> PackedIndex::bucketsOf(std::uint64_t code) const {
  std::uint64_t h = code * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  // Multiply-shift maps 32 bits onto any bucket count without a division.
  return {static_cast<std::size_t>((h & 0xFFFFFFFFu) * buckets_ >> 32),
          static_cast<std::size_t>((h >> 32) * buckets_ >> 32)};
}

bool PackedIndex::insert(std::uint64_t entry, std::uint64_t& rng) {
  for (int kick = 0; kick < kMaxKicks; ++kick) {
    const auto [first, second] = bucketsOf(entry - 1);
    for (std::size_t b : {first, second})
      for (std::size_t lane = 0; lane < kLanes; ++lane)
        if (slots_[b * kLanes + lane] == 0) {
          slots_[b * kLanes + lane] = entry;
          return true;
        }
    // Both full: put the word in place of a random one, which moves on.
    rng = rng * 6364136223846793005ull + 1442695040888963407ull;
    const std::size_t b = (rng >> 63) ? first : second;
    std::swap(entry, slots_[b * kLanes + (rng >> 40) % kLanes]);
  }
  return false;
}

bool PackedIndex::fill(const RecordList& records) {
  std::uint64_t rng = 12345, code = 0, previous = ~0ull;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < records.count(); ++i) {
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
  buckets_ = static_cast<std::size_t>(static_cast<double>(words) / (kLanes * kLoad)) + 1;
  for (int attempt = 0; attempt < kMaxGrowth; ++attempt) {
    slots_ = makeLineArray<std::uint64_t>(buckets_ * kLanes);
    if (fill(records)) return true;
    buckets_ += buckets_ / 16 + 1;
  }
  slots_.reset();
  return false;
}

bool PackedIndex::contains(std::uint64_t code) const {
  const auto [first, second] = bucketsOf(code);
  const std::uint64_t* a = slots_.get() + first * kLanes;
  const std::uint64_t* b = slots_.get() + second * kLanes;
  const std::uint64_t wanted = code + 1;
  bool found = false;
  for (std::size_t lane = 0; lane < kLanes; ++lane) found |= (a[lane] == wanted) | (b[lane] == wanted);
  return found;
}

}  // namespace quillax::dict
