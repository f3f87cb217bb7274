#include "tally/tally_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tally/tlzrw1.h"

namespace quillax {
namespace {

[[noreturn]] void failWrite(const std::string& path) {
  throw std::runtime_error("Cannot write the tally file " + path + ": " + std::strerror(errno));
}

// The in-memory coder names its input "(memory)"; the player should see
// which file is damaged, as the file coder would have said.
std::string nameTheFile(std::string message, const std::string& path) {
  static const std::string memory = "(memory)";
  for (std::size_t at = message.find(memory); at != std::string::npos;
       at = message.find(memory, at + path.size()))
    message.replace(at, memory.size(), path);
  return message;
}

}  // namespace

void loadTallyFile(TallyTable& table, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (access(path.c_str(), F_OK) != 0) return;  // no tally yet
    throw ELzrw1Exception("Lzrw1 (de)compression : Failed to open input file : " + path);
  }
  std::string container((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  try {
    text = lzrw1Decompress(container);
  } catch (const ELzrw1Exception& e) {
    throw ELzrw1Exception(nameTheFile(e.what(), path));
  }
  table.readText(text);
}

void saveTallyFile(const TallyTable& table, const std::string& path) {
  std::string container = lzrw1Compress(table.text());
  std::vector<char> temp(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  int fd = mkstemp(temp.data());
  if (fd < 0) failWrite(path);
  // mkstemp makes the file private; a tally is as readable as any other
  // of the user's files.
  bool ok = fchmod(fd, 0644) == 0;
  const char* at = container.data();
  std::size_t left = container.size();
  while (ok && left > 0) {
    ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // The new bytes must be on disk before the rename makes them the tally.
  ok = ok && fsync(fd) == 0;
  int saved = errno;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(temp.data(), path.c_str()) != 0) {
    if (ok) saved = errno;
    std::remove(temp.data());
    errno = saved;
    failWrite(path);
  }
}

}  // namespace quillax
