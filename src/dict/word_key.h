#pragma once
// The 14 word bytes of a record or a padded query, as the indexes see them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace quillax::dict {

inline constexpr std::size_t kRecordSize = 15;
inline constexpr std::size_t kWordBytes = 14;

// The 14 bytes read as two overlapping 64-bit words (bytes 0..7 and 6..13):
// equal pairs mean equal words, and comparing them big-endian, `a` first,
// orders words byte by byte.
struct WordKey {
  std::uint64_t a;
  std::uint64_t b;
  bool operator==(const WordKey&) const = default;
};

inline WordKey loadKey(const unsigned char* bytes) {
  WordKey k;
  std::memcpy(&k.a, bytes, 8);
  std::memcpy(&k.b, bytes + 6, 8);
  return k;
}

inline bool lessOrEqual(const WordKey& x, const WordKey& y) {
  static_assert(std::endian::native == std::endian::little);
  const std::uint64_t xa = __builtin_bswap64(x.a), ya = __builtin_bswap64(y.a);
  if (xa != ya) return xa < ya;
  return __builtin_bswap64(x.b) <= __builtin_bswap64(y.b);
}

// One 64x64->128 multiply folds both halves; callers use low and high bits.
inline std::uint64_t hashKey(const WordKey& k) {
  const unsigned __int128 m = static_cast<unsigned __int128>(k.a ^ 0x9E3779B97F4A7C15ull) * (k.b ^ 0xD6E8FEB86659FD93ull);
  return static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64);
}

// Upper case for a-z only: the list and the lookup know no other letters.
inline unsigned char upperAZ(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

// A list of records, upper-cased on the way out when some record holds a-z.
struct RecordList {
  std::string_view bytes;
  bool fold = false;

  std::size_t count() const { return bytes.size() / kRecordSize; }
  const unsigned char* raw(std::size_t index) const {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + index * kRecordSize + 1;
  }
  // The record's 14 bytes, upper-cased if need be; `scratch` holds them then.
  const unsigned char* word(std::size_t index, unsigned char (&scratch)[kWordBytes]) const {
    const unsigned char* w = raw(index);
    if (!fold) return w;
    for (std::size_t i = 0; i < kWordBytes; ++i) scratch[i] = upperAZ(w[i]);
    return scratch;
  }
  WordKey key(std::size_t index) const {
    unsigned char scratch[kWordBytes];
    return loadKey(word(index, scratch));
  }
};

// Cache-line aligned arrays for the indexes.
inline constexpr std::size_t kLineBytes = 64;
struct LineFree {
  void operator()(void* p) const { ::operator delete[](p, std::align_val_t{kLineBytes}); }
};
template <class T>
using LineArray = std::unique_ptr<T[], LineFree>;
template <class T>
LineArray<T> makeLineArray(std::size_t n) {
  auto* p = static_cast<T*>(::operator new[](n * sizeof(T), std::align_val_t{kLineBytes}));
  std::fill_n(p, n, T{});
  return LineArray<T>(p);
}

}  // namespace quillax::dict
