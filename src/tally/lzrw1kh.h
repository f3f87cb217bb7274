#pragma once
// The LZRW1-KH block coder: one piece of at most 32,768 bytes in, one coded
// block out, and back.
//
// Coded block: byte 0 is 0x80 for a stored piece (the piece follows as is)
// and 0x40 for a coded one. A coded block is groups of a 16-bit control word
// (high byte first; bit 15 belongs to the group's first item) and up to 16
// items: 0 = a literal byte; 1 = a copy "oooooooo oooollll" of l+3 bytes from
// o (1..4095) bytes back in this block's output, or, when o is 0, a run
// "00000000 0000hhhh llllllll c" of h*256+l+16 bytes c.
//
// The coder's output is fixed by the format's history, byte for byte: one
// hash probe at every position where no run of 16 or more starts, the table
// keeping the latest position per hash, and a block that would not shrink is
// stored. Callers elsewhere decode our files, so any "improvement" to the
// match finder would be a format change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillax::lzrw1kh {

inline constexpr std::size_t kPieceSize = 32768;
inline constexpr std::size_t kMaxBlockSize = kPieceSize + 1;
// Room a buffer needs beyond its nominal size: the coder writes up to six
// bytes past the piece's length before it knows to store, and the decoder
// copies in 8- and 16-byte strides.
inline constexpr std::size_t kSlack = 64;

// About 88 KiB: keep it on the heap or in a long-lived object.
class Coder {
 public:
  // Codes src[0, len) with len <= kPieceSize into dst, which must have room
  // for len + kSlack bytes. Returns the block's length, at most len + 1.
  std::size_t compress(const std::uint8_t* src, std::size_t len, std::uint8_t* dst);

 private:
  std::array<std::uint16_t, 4096> table_;     // the format's table: latest position per hash
  std::array<std::uint32_t, 4096> heads_;     // the first bytes at each table_ position
  std::array<std::uint16_t, kPieceSize> hashes_;  // the hash at every position of the piece
};

// Decodes block src[0, n) into dst, which must have room for kPieceSize +
// kSlack bytes. Returns the decoded length, or nothing when the block is
// damaged: an item cut short, a copy from before the block's start, or more
// than kPieceSize bytes of output. Never reads or writes outside the buffers.
std::optional<std::size_t> decompress(const std::uint8_t* src, std::size_t n, std::uint8_t* dst);

}  // namespace quillax::lzrw1kh
