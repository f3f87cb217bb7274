#include "tally/tlzrw1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace quillax {
namespace {

using lzrw1kh::kMaxBlockSize;
using lzrw1kh::kPieceSize;
using lzrw1kh::kSlack;

constexpr char kSignature[4] = {'W', 'R', 'Z', 'L'};
constexpr const char* kMemoryName = "(memory)";

constexpr const char* kNoBuffers = "Lzrw1 (de)compression : Failed to get memory for I/O buffers !";
constexpr const char* kNoSize = "Lzrw1 compression : Failed to obtain the size of : ";
constexpr const char* kNoInput = "Lzrw1 (de)compression : Failed to open input file : ";
constexpr const char* kNoOutput = "Lzrw1 (de)compression : Failed to open output file : ";
constexpr const char* kReadFailed = "Lzrw1 : Error reading from input file : ";
constexpr const char* kWriteFailed = "Lzrw1 : Error writing to output file : ";
constexpr const char* kPieceReadSuffix = " (LZRW1/KH)";
constexpr const char* kNoHeader = " : Lzrw1 decompression : this file has no valid header !";
constexpr const char* kSizeMismatch = "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";

[[noreturn]] void fail(const std::string& message) { throw ELzrw1Exception(message); }

// Where a run reads from and writes to: a file or memory.
struct Source {
  virtual ~Source() = default;
  // Reads up to n bytes; fewer means the end of the input or a read error.
  virtual std::size_t read(void* to, std::size_t n) = 0;
};
struct Sink {
  virtual ~Sink() = default;
  virtual bool write(const void* from, std::size_t n) = 0;
};

struct FileSource final : Source {
  std::FILE* file;
  explicit FileSource(std::FILE* f) : file(f) {}
  std::size_t read(void* to, std::size_t n) override { return n == 0 ? 0 : std::fread(to, 1, n, file); }
};
struct FileSink final : Sink {
  std::FILE* file;
  explicit FileSink(std::FILE* f) : file(f) {}
  bool write(const void* from, std::size_t n) override { return n == 0 || std::fwrite(from, 1, n, file) == n; }
};
struct MemorySource final : Source {
  std::string_view rest;
  explicit MemorySource(std::string_view bytes) : rest(bytes) {}
  std::size_t read(void* to, std::size_t n) override {
    n = std::min(n, rest.size());
    if (n != 0) std::memcpy(to, rest.data(), n);
    rest.remove_prefix(n);
    return n;
  }
};
struct MemorySink final : Sink {
  std::string bytes;
  bool write(const void* from, std::size_t n) override {
    bytes.append(static_cast<const char*>(from), n);
    return true;
  }
};

// The two work buffers of a run: a piece and a coded block, each with the
// slack the coder and decoder may touch.
struct WorkBuffers {
  std::unique_ptr<std::uint8_t[]> piece{new (std::nothrow) std::uint8_t[kPieceSize + kSlack]()};
  std::unique_ptr<std::uint8_t[]> block{new (std::nothrow) std::uint8_t[kMaxBlockSize + kSlack]()};
  WorkBuffers() {
    if (!piece || !block) fail(kNoBuffers);
  }
};

struct Names {
  const std::string& input;
  const std::string& output;
};

void readExactly(Source& in, void* to, std::size_t n, const Names& names) {
  if (in.read(to, n) != n) fail(kReadFailed + names.input);
}

void writeAll(Sink& out, const void* from, std::size_t n, const Names& names) {
  if (!out.write(from, n)) fail(kWriteFailed + names.output);
}

std::uint64_t pack(Source& in, std::uint64_t size, Sink& out, lzrw1kh::Coder& coder, const Names& names) {
  WorkBuffers work;
  std::uint8_t header[8];
  std::memcpy(header, kSignature, 4);
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  writeAll(out, header, sizeof header, names);
  std::uint64_t written = sizeof header;

  for (std::uint64_t remaining = size;;) {
    // Reading exactly the size in the header keeps the container consistent
    // even if the file grows meanwhile; a file that shrank is a read error.
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, remaining));
    if (in.read(work.piece.get(), piece) != piece) fail(kReadFailed + names.input + kPieceReadSuffix);
    const std::size_t n = coder.compress(work.piece.get(), piece, work.block.get());
    const std::uint8_t length[2] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
    writeAll(out, length, 2, names);
    writeAll(out, work.block.get(), n, names);
    written += 2 + n;
    remaining -= piece;
    if (piece < kPieceSize) return written;
  }
}

std::uint64_t readSize(const std::uint8_t* size) {
  return std::uint64_t{size[0]} | std::uint64_t{size[1]} << 8 | std::uint64_t{size[2]} << 16 |
         std::uint64_t{size[3]} << 24;
}

std::uint64_t unpack(Source& in, Sink& out, const Names& names) {
  WorkBuffers work;
  char signature[4];
  readExactly(in, signature, 4, names);
  if (std::memcmp(signature, kSignature, 4) != 0) fail(names.input + kNoHeader);
  std::uint8_t size[4];
  readExactly(in, size, 4, names);
  const std::uint64_t expected = readSize(size);

  std::uint64_t total = 0;
  for (;;) {
    std::uint8_t length[2];
    readExactly(in, length, 2, names);
    const std::size_t n = std::size_t{length[0]} | std::size_t{length[1]} << 8;
    // No coder writes a block longer than its piece plus the flag byte.
    if (n > kMaxBlockSize) fail(kSizeMismatch);
    readExactly(in, work.block.get(), n, names);
    const auto decoded = lzrw1kh::decompress(work.block.get(), n, work.piece.get());
    if (!decoded) fail(kSizeMismatch);
    total += *decoded;
    // Stop as soon as the blocks claim more than the header: a damaged
    // container must not fill the disk before it is found out.
    if (total > expected) fail(kSizeMismatch);
    writeAll(out, work.piece.get(), *decoded, names);
    if (*decoded < kPieceSize) break;
  }
  if (total != expected) fail(kSizeMismatch);
  return total;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openInput(const std::string& name) {
  // "e": close-on-exec, like every descriptor the program opens.
  FilePtr f(std::fopen(name.c_str(), "rbe"));
  if (!f) fail(kNoInput + name);
  return f;
}

// Runs `work` against a newly created output file; on any failure the file
// is closed and deleted before the error goes on. An output that is the
// input itself is refused: creating it would empty the input, and the
// failure would then delete it.
template <class Work>
std::uint64_t intoOutputFile(const std::string& input, const std::string& name, Work&& work) {
  std::error_code error;
  if (std::filesystem::equivalent(input, name, error)) fail(kNoOutput + name);
  std::FILE* out = std::fopen(name.c_str(), "wbe");
  if (!out) fail(kNoOutput + name);
  try {
    FileSink sink(out);
    const std::uint64_t result = work(sink);
    std::FILE* done = std::exchange(out, nullptr);
    if (std::fclose(done) != 0) fail(kWriteFailed + name);
    return result;
  } catch (...) {
    if (out) std::fclose(out);
    std::remove(name.c_str());
    throw;
  }
}

std::unique_ptr<lzrw1kh::Coder> newCoder() {
  std::unique_ptr<lzrw1kh::Coder> coder(new (std::nothrow) lzrw1kh::Coder);
  if (!coder) throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table");
  return coder;
}

}  // namespace

Tlzrw1::Tlzrw1() : coder_(newCoder()) {}

std::uint64_t Tlzrw1::Compress() {
  const Names names{InputFile, OutputFile};
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(InputFile, error);
  // The header holds 32 bits; a larger file cannot be described.
  if (error || size > std::numeric_limits<std::uint32_t>::max()) fail(kNoSize + InputFile);
  FilePtr in = openInput(InputFile);
  FileSource source(in.get());
  return intoOutputFile(InputFile, OutputFile, [&](Sink& sink) { return pack(source, size, sink, *coder_, names); });
}

std::uint64_t Tlzrw1::Decompress() {
  const Names names{InputFile, OutputFile};
  FilePtr in = openInput(InputFile);
  FileSource source(in.get());
  return intoOutputFile(InputFile, OutputFile, [&](Sink& sink) { return unpack(source, sink, names); });
}

std::string lzrw1Compress(std::string_view data) {
  static const std::string memory = kMemoryName;
  if (data.size() > std::numeric_limits<std::uint32_t>::max()) fail(kNoSize + memory);
  auto coder = newCoder();
  MemorySource source(data);
  MemorySink sink;
  sink.bytes.reserve(8 + data.size() + 3 * (data.size() / kPieceSize + 1));
  pack(source, data.size(), sink, *coder, {memory, memory});
  return std::move(sink.bytes);
}

std::string lzrw1Decompress(std::string_view container) {
  static const std::string memory = kMemoryName;
  MemorySource source(container);
  MemorySink sink;
  unpack(source, sink, {memory, memory});
  return std::move(sink.bytes);
}

std::optional<std::uint64_t> lzrw1StatedSize(std::string_view container) {
  if (container.size() < 8 || container.substr(0, 4) != std::string_view(kSignature, 4)) return std::nullopt;
  return readSize(reinterpret_cast<const std::uint8_t*>(container.data() + 4));
}

}  // namespace quillax
