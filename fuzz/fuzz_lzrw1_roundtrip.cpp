// Any bytes packed and unpacked again come back unchanged, in well-formed
// blocks no longer than their piece plus one byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tally/tlzrw1.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string packed = quillax::lzrw1Compress(input);
  std::size_t at = 8, pieces = 0;
  while (at < packed.size()) {
    const std::size_t n = static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8;
    if (n > quillax::lzrw1kh::kMaxBlockSize) std::abort();
    at += 2 + n;
    ++pieces;
  }
  if (at != packed.size() || pieces != size / quillax::lzrw1kh::kPieceSize + 1) std::abort();
  if (quillax::lzrw1Decompress(packed) != input) std::abort();
  return 0;
}
