// Feeds arbitrary bytes through the framer in pieces, then splits and reads
// the fields of every message the way the handlers do.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/wire.h"

using namespace quillax::wire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte decides how the rest is cut into reads.
  std::size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  Framer framer;
  std::vector<std::string> queue;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (!framer.feed(bytes.substr(at, piece), queue)) break;
  }
  for (const auto& message : queue) {
    auto split = splitCommand(message);
    if (!split) continue;
    FieldReader plain(split->rest);
    for (int i = 0; i < 12; ++i) (void)plain.number();
    (void)plain.rest();
    FieldReader list(split->rest);
    (void)list.field();
    list.beginList();
    for (int guard = 0; list.moreInList() && guard < 10000; ++guard) {
      if (!list.number()) break;
      (void)list.field();
    }
  }
  return 0;
}
