#pragma once
// Tlzrw1: packs a file into an LZRW1-KH container and unpacks it again.
//
// Container: "WRZL", the unpacked size (32-bit little-endian), then blocks,
// each a 16-bit little-endian length and a coded block (lzrw1kh.h) of one
// 32,768-byte piece of the data. The last piece is the one shorter than
// 32,768 bytes, so a size that is a multiple of 32,768 (0 included) ends in
// an empty piece.
//
// Memory is fixed whatever the input: two work buffers of about 32 KiB and
// the coder's tables (about 88 KiB, held for the object's life). Every failure raises ELzrw1Exception with one of
// the texts below; a file-mode failure after the output file was created
// deletes it first, so no half-written container or text is ever left.
// Containers of the LZH method ("!HZL") are reported as having no valid
// header: nothing we write uses that method.
//
// A run does not hand control to the event loop between blocks: a tally is
// a few hundred bytes, and an event handler that started a second run on
// the same object in the middle of the first would corrupt both.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tally/lzrw1kh.h"

namespace quillax {

class ELzrw1Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when the coder's tables cannot be allocated.
class ELzrw1KHCompressor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Tlzrw1 {
 public:
  Tlzrw1();

  std::string InputFile;   // file to read
  std::string OutputFile;  // file to create, replaced if it exists

  // Packs InputFile into OutputFile; returns the bytes written, header included.
  std::uint64_t Compress();
  // Unpacks InputFile into OutputFile; returns the bytes written.
  std::uint64_t Decompress();

 private:
  std::unique_ptr<lzrw1kh::Coder> coder_;
};

// The same container without files, for callers that hold the bytes. The
// messages are those of the file calls, with "(memory)" as the file name.
std::string lzrw1Compress(std::string_view data);
std::string lzrw1Decompress(std::string_view container);
// The unpacked size a container's header states, before anything is
// unpacked; none when the container has no LZRW1-KH header.
std::optional<std::uint64_t> lzrw1StatedSize(std::string_view container);

}  // namespace quillax
