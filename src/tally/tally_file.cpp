/*
 * Loads, saves and sets aside the on-disk tally. loadTallyFile refuses an oversized file first by
 * its size on disk, then by the size its container header states. It then unpacks the container in
 * memory and hands the text to TallyTable::readText. saveTallyFile packs table.text() and passes
 * it to replaceFile, which returns an error number; a nonzero one becomes std::runtime_error. The
 * decoder names its input "(memory)", so loading rewrites its messages to name the file.
 */
#include "tally/tally_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tally/tlzrw1.h"

namespace quillax {
namespace {

[[noreturn]] void failWrite(const std::string& path, int error) {
  throw std::runtime_error("Cannot write the tally file " + path + ": " + std::strerror(error));
}

// The in-memory coder names its input "(memory)"; the player should see
// which file is damaged, as the file coder would have said.
std::string nameTheFile(std::string message, const std::string& path) {
  static const std::string memory = "(memory)";
  // The search resumes past the inserted path, so a path that itself contains "(memory)" is not
  // replaced again.
  for (std::size_t at = message.find(memory); at != std::string::npos;
       at = message.find(memory, at + path.size()))
    message.replace(at, memory.size(), path);
  return message;
}

[[noreturn]] void tooLarge(const std::string& path, std::uint64_t bytes) {
  throw ETallyText("The tally file " + path + " claims " + std::to_string(bytes) +
                   " bytes, more than any tally holds");
}

}  // namespace

void loadTallyFile(TallyTable& table, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a file that does not exist counts as no tally yet; one that exists but will not open is
    // an error.
    if (access(path.c_str(), F_OK) != 0) return;  // no tally yet
    throw ELzrw1Exception("Lzrw1 (de)compression : Failed to open input file : " + path);
  }
  // A container is never much longer than its content.
  struct stat info {};
  // The container may exceed the text limit by a 1024th: 16,777,216 bytes of text allows a
  // 16,793,600-byte file, checked before the file is read.
  if (stat(path.c_str(), &info) == 0 &&
      static_cast<std::uint64_t>(info.st_size) > kMaxTallyTextBytes + kMaxTallyTextBytes / 1024)
    tooLarge(path, static_cast<std::uint64_t>(info.st_size));
  std::string container((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (auto stated = lzrw1StatedSize(container); stated && *stated > kMaxTallyTextBytes)
    tooLarge(path, *stated);
  std::string text;
  try {
    text = lzrw1Decompress(container);
  } catch (const ELzrw1Exception& e) {
    throw ELzrw1Exception(nameTheFile(e.what(), path));
  }
  table.readText(text);
}

void saveTallyFile(const TallyTable& table, const std::string& path, const FileWriter& writer) {
  if (int error = replaceFile(path, lzrw1Compress(table.text()), writer)) failWrite(path, error);
}

std::string moveDamagedTallyAside(const std::string& path, std::time_t now) {
  std::tm local {};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const std::string base = path + ".damaged-" + date;
  std::string aside = base;
  // Numbering starts at 2, so the first taken name leads to base-2, then base-3, until a name is
  // free.
  for (int n = 2; access(aside.c_str(), F_OK) == 0; ++n) aside = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) != 0)
    throw std::runtime_error("Cannot move the damaged tally file " + path + " aside: " + std::strerror(errno));
  return aside;
}

}  // namespace quillax
