// Arbitrary bytes as a container and as one coded block: the decoder must
// refuse or decode, never step outside its buffers (ASan watches).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "tally/tlzrw1.h"

namespace lz = quillax::lzrw1kh;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)quillax::lzrw1Decompress(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const quillax::ELzrw1Exception&) {
  }
  if (size <= lz::kMaxBlockSize) {
    // Copy into a block of exactly this size so that any over-read is seen.
    auto block = std::make_unique<std::uint8_t[]>(size);
    std::copy(data, data + size, block.get());
    auto out = std::make_unique<std::uint8_t[]>(lz::kPieceSize + lz::kSlack);
    auto n = lz::decompress(block.get(), size, out.get());
    if (n && *n > lz::kPieceSize) std::abort();
  }
  return 0;
}
