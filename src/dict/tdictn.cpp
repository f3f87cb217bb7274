#include "dict/tdictn.h"

#include <cstdint>
#include <cstring>

namespace quillax {
namespace {

using dict::kWordBytes;

constexpr unsigned char kBlank = ' ';

// An index image: this header, then the packed index's slots (plain lists
// only), then the tagged index's, each a whole number of cache lines.
struct ImageHeader {
  char magic[8];
  std::uint64_t records;
  std::uint64_t flags;  // kPlain, kFold
  std::uint64_t packedBuckets;
  std::uint64_t taggedMask;
  std::uint64_t taggedIndexBits;
  std::uint64_t reserved[2];
};
static_assert(sizeof(ImageHeader) == dict::kLineBytes);
constexpr char kImageMagic[8] = {'Q', 'X', 'W', 'I', 'D', 'X', '1', '\0'};
constexpr std::uint64_t kPlain = 1, kFold = 2;

bool plainWord(const unsigned char* word) {
  for (std::size_t i = 0; i < kWordBytes; ++i)
    if (word[i] != kBlank && (word[i] < 'A' || word[i] > 'Z')) return false;
  return true;
}

}  // namespace

TDictn::TDictn(std::string_view records, const ErrorSink& onError) : TDictn(records, {}, onError) {}

TDictn::TDictn(std::string_view records, std::string_view image, const ErrorSink& onError) {
  list_.bytes = records;
  open_ = linked_ = adopt(image);
  if (!open_) open_ = build();
  if (!open_ && onError) onError(kNotFoundMessage);
}

bool TDictn::adopt(std::string_view image) {
  // Only the image's shape is checked: reading the list to prove it was made
  // of these very records is the work the image is there to save. The build
  // makes both from one file.
  ImageHeader h;
  if (image.size() < sizeof h || reinterpret_cast<std::uintptr_t>(image.data()) % dict::kLineBytes != 0)
    return false;
  std::memcpy(&h, image.data(), sizeof h);
  const std::size_t count = list_.count();
  if (std::memcmp(h.magic, kImageMagic, sizeof h.magic) != 0 || h.records != count || count == 0 ||
      list_.bytes.size() % kRecordSize != 0 || h.taggedIndexBits != std::uint64_t(std::bit_width(count)) ||
      h.taggedMask >= (std::uint64_t{1} << 32))
    return false;
  const bool plain = h.flags & kPlain;
  const std::size_t packedBytes = plain ? h.packedBuckets * dict::kLineBytes : 0;
  const std::size_t taggedBytes = (h.taggedMask + 1) * dict::kLineBytes;
  if (h.packedBuckets > image.size() / dict::kLineBytes || image.size() != sizeof h + packedBytes + taggedBytes)
    return false;

  const char* at = image.data() + sizeof h;
  plain_ = plain;
  list_.fold = h.flags & kFold;
  if (plain_) packed_.view(reinterpret_cast<const std::uint64_t*>(at), h.packedBuckets);
  tagged_.view(list_, reinterpret_cast<const std::uint32_t*>(at + packedBytes),
               static_cast<std::uint32_t>(h.taggedMask), static_cast<unsigned>(h.taggedIndexBits));
  return true;
}

std::string TDictn::indexImage() const {
  if (!open_) return {};
  ImageHeader h{};
  std::memcpy(h.magic, kImageMagic, sizeof h.magic);
  h.records = list_.count();
  h.flags = (plain_ ? kPlain : 0) | (list_.fold ? kFold : 0);
  h.packedBuckets = plain_ ? packed_.buckets() : 0;
  h.taggedMask = tagged_.mask();
  h.taggedIndexBits = tagged_.indexBits();
  std::string image(reinterpret_cast<const char*>(&h), sizeof h);
  if (plain_) image.append(reinterpret_cast<const char*>(packed_.table()), packed_.bytes());
  image.append(reinterpret_cast<const char*>(tagged_.table()), tagged_.bytes());
  return image;
}

bool TDictn::build() {
  const std::size_t count = list_.count();
  if (count == 0 || list_.bytes.size() % kRecordSize != 0) return false;
  if (std::bit_width(count) > 28) return false;  // the tagged index wants at least 4 tag bits

  for (std::size_t i = 0; i < count && !list_.fold; ++i)
    for (std::size_t j = 0; j < kWordBytes; ++j) list_.fold |= list_.raw(i)[j] >= 'a' && list_.raw(i)[j] <= 'z';

  // The search the answers must match is a binary search, which only finds
  // every word of a list that is in order; an unordered list is damaged.
  plain_ = true;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && !dict::lessOrEqual(list_.key(i - 1), list_.key(i))) return false;
    plain_ = plain_ && plainWord(list_.word(i, scratch));
  }

  if (plain_ && packed_.build(list_)) {
    tagged_.build(list_, [](const unsigned char* word) { return word[kWordBytes - 1] != kBlank; });
  } else {
    plain_ = false;
    tagged_.build(list_, [](const unsigned char*) { return true; });
  }
  return true;
}

namespace {

std::uint64_t load(const char* p, std::size_t n) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, n);
  return v;
}

// Spaces in every byte from `from` (0..8) on.
std::uint64_t blanksFrom(std::size_t from) {
  return from >= 8 ? 0 : dict::swar::kOnes * kBlank << (8 * from);
}

// NUL becomes a space and a-z upper case, byte by byte, in one register.
std::uint64_t normalise(std::uint64_t x) {
  using namespace dict::swar;
  x ^= inRange(x, 'a', 'z') >> 2;     // 0x80 >> 2 is the case bit
  return x | (inRange(x, 0, 0) >> 2);  // and the space bit
}

}  // namespace

bool TDictn::Lookup(std::string_view word) const {
  if (!open_) return false;
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t begin = 0, end = word.size();
  while (begin < end && blank(word[begin])) ++begin;
  while (end > begin && blank(word[end - 1])) --end;
  const std::size_t length = end - begin;
  // Every record ends in a blank after 14 bytes, so a 15th character never matches.
  if (length == 0 || length > kWordBytes) return false;

  // The word padded with spaces to 16 bytes, built in two registers from
  // overlapping loads (the bytes two loads share are the same, so OR keeps
  // them) rather than one step per letter or a trip through memory.
  const char* w = word.data() + begin;
  std::uint64_t low, high;
  if (length >= 8) {
    low = load(w, 8);
    const std::size_t rest = length - 8;  // 0..6 bytes in the high half
    high = rest == 0 ? 0 : load(w + length - 8, 8) >> (8 * (8 - rest));
    high |= blanksFrom(rest);
  } else {
    low = length >= 4 ? load(w, 4) | load(w + length - 4, 4) << (8 * (length - 4))
                      : std::uint64_t(std::uint8_t(w[0])) | std::uint64_t(std::uint8_t(w[length / 2])) << (8 * (length / 2)) |
                            std::uint64_t(std::uint8_t(w[length - 1])) << (8 * (length - 1));
    low |= blanksFrom(length);
    high = blanksFrom(0);
  }
  low = normalise(low);
  high = normalise(high);

  if (plain_ && length < kWordBytes) {
    // Whatever does not pack holds a byte no plain record has.
    std::uint64_t code;
    return dict::PackedIndex::pack(low, high, code) && packed_.contains(code);
  }
  unsigned char padded[16];
  std::memcpy(padded, &low, 8);
  std::memcpy(padded + 8, &high, 8);
  return tagged_.contains(dict::loadKey(padded));
}

}  // namespace quillax
