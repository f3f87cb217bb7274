#include "tally/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quillax {
namespace {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes, const FileWriter& writer) {
  while (!bytes.empty()) {
    ssize_t n = writer ? writer(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;  // a writer that makes no progress would spin for ever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too. A
// folder that cannot be flushed still holds the new file, so this is not
// a failure of the replace.
void syncFolder(const std::string& path) {
  int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

std::string replacementName(const std::string& path) { return path + ".tmp"; }

int replaceFile(const std::string& path, std::string_view bytes, const FileWriter& writer) {
  const std::string temp = replacementName(path);
  // Whatever a crash left under the temporary name goes first; O_EXCL then
  // also refuses a link someone planted there.
  ::unlink(temp.c_str());
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  bool ok = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
  // The new bytes must be on disk before the rename makes them the file.
  ok = ok && writeAll(fd, bytes, writer) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return error != 0 ? error : EIO;
  }
  syncFolder(path);
  return 0;
}

}  // namespace quillax
