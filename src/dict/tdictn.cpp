#include "dict/tdictn.h"

#include <bit>
#include <cstring>

#include "dict/word_data.h"

namespace quillax {

// A word as the index sees it: its 14 bytes read as two overlapping 64-bit
// words (bytes 0..7 and 6..13). Equal pairs mean equal words, and comparing
// them big-endian first `a` then `b` orders words byte by byte.
struct detail::DictKey {
  std::uint64_t a;
  std::uint64_t b;
  bool operator==(const DictKey&) const = default;
};

namespace {

using Key = detail::DictKey;
constexpr unsigned char kBlank = ' ';

Key loadKey(const unsigned char* bytes) {
  Key k;
  std::memcpy(&k.a, bytes, 8);
  std::memcpy(&k.b, bytes + 6, 8);
  return k;
}

unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

bool hasLower(const unsigned char* bytes) {
  for (std::size_t i = 0; i < TDictn::kWordBytes; ++i)
    if (bytes[i] >= 'a' && bytes[i] <= 'z') return true;
  return false;
}

bool lessOrEqual(const Key& x, const Key& y) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t xa = __builtin_bswap64(x.a), ya = __builtin_bswap64(y.a);
  if (xa != ya) return xa < ya;
  return __builtin_bswap64(x.b) <= __builtin_bswap64(y.b);
}

std::uint64_t hashKey(const Key& k) {
  // One 64x64->128 multiply folds both halves; the low bits pick the slot
  // and the high bits make the tag, so both must be well mixed.
  unsigned __int128 m = static_cast<unsigned __int128>(k.a ^ 0x9E3779B97F4A7C15ull) * (k.b ^ 0xD6E8FEB86659FD93ull);
  return static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64);
}

}  // namespace

TDictn::TDictn(const ErrorSink& onError) : TDictn(builtinWordList(), onError) {}

TDictn::TDictn(std::string_view records, const ErrorSink& onError) : records_(records) {
  if (!build()) {
    slots_.reset();
    if (onError) onError(kNotFoundMessage);
  }
}

TDictn::~TDictn() = default;

detail::DictKey TDictn::recordKey(std::size_t index) const {
  const auto* word = reinterpret_cast<const unsigned char*>(records_.data()) + index * kRecordSize + 1;
  if (!foldRecords_) return loadKey(word);
  unsigned char folded[kWordBytes];
  for (std::size_t i = 0; i < kWordBytes; ++i) folded[i] = upper(word[i]);
  return loadKey(folded);
}

bool TDictn::build() {
  const std::size_t count = recordCount();
  if (count == 0 || records_.size() % kRecordSize != 0) return false;
  indexBits_ = static_cast<unsigned>(std::bit_width(count));
  if (indexBits_ > 28) return false;  // leaves at least 4 tag bits; far beyond any real list

  const auto* bytes = reinterpret_cast<const unsigned char*>(records_.data());
  for (std::size_t i = 0; i < count && !foldRecords_; ++i) foldRecords_ = hasLower(bytes + i * kRecordSize + 1);

  // The search the answers must match is a binary search, which only finds
  // every word of a list that is in order; an unordered list is damaged.
  for (std::size_t i = 1; i < count; ++i)
    if (!lessOrEqual(recordKey(i - 1), recordKey(i))) return false;

  // Load at most 0.7 keeps absent words to about two probes.
  std::size_t slots = std::bit_ceil(count + count * 3 / 7 + 1);
  slots_ = std::make_unique<std::uint32_t[]>(slots);  // zero-filled: all empty
  mask_ = static_cast<std::uint32_t>(slots - 1);
  Key previous{};
  for (std::size_t i = 0; i < count; ++i) {
    Key k = recordKey(i);
    if (i > 0 && k == previous) continue;  // repeats are adjacent in a sorted list
    previous = k;
    std::uint64_t h = hashKey(k);
    std::uint32_t tag = static_cast<std::uint32_t>(h >> (32 + indexBits_)) << indexBits_;
    std::size_t at = h & mask_;
    while (slots_[at] != 0) at = (at + 1) & mask_;
    slots_[at] = tag | static_cast<std::uint32_t>(i + 1);
  }
  return true;
}

bool TDictn::Lookup(std::string_view word) const {
  if (!slots_) return false;
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t begin = 0, end = word.size();
  while (begin < end && blank(word[begin])) ++begin;
  while (end > begin && blank(word[end - 1])) --end;
  const std::size_t length = end - begin;
  // Every record ends in a blank after 14 bytes, so a 15th character never matches.
  if (length == 0 || length > kWordBytes) return false;

  unsigned char padded[kWordBytes];
  std::memset(padded, kBlank, sizeof padded);
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(word[begin + i]);
    padded[i] = c == 0 ? kBlank : upper(c);
  }
  const Key key = loadKey(padded);
  const std::uint64_t h = hashKey(key);
  const std::uint32_t tag = static_cast<std::uint32_t>(h >> (32 + indexBits_));
  const std::uint32_t indexMask = (std::uint32_t{1} << indexBits_) - 1;
  for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) return false;
    if ((slot >> indexBits_) == tag && recordKey((slot & indexMask) - 1) == key) return true;
  }
}

std::string_view builtinWordList() { return word_data::englishRecords(); }

std::vector<std::string> computerPlayerWords() {
  std::vector<std::string> words;
  std::string_view text = word_data::botWordsText();
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    if (!line.empty()) words.emplace_back(line);
    if (eol == std::string_view::npos) break;
    text.remove_prefix(eol + 1);
  }
  return words;
}

}  // namespace quillax
