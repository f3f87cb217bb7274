#pragma once
// Replacing a small file whole, so that a crash or a full disk part-way
// leaves either the old file or the new one, never a truncated mix.
//
// The bytes go to "<path>.tmp" beside the file, are flushed to disk, and the
// temporary file is renamed over the file; then the folder is flushed so the
// rename itself survives a power cut. A temporary file left by a crash is
// removed by the next replace. A new file gets the user's umask; a replaced
// one keeps its permissions. Plain C++: no Qt.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace quillax {

// Writes up to n bytes to fd like write(2): the count written, or -1 with
// errno set. Tests put a failing one in place of the system's.
using FileWriter = std::function<ssize_t(int fd, const void* data, std::size_t n)>;

// The name of the temporary file that replacing `path` uses.
std::string replacementName(const std::string& path);

// Returns 0, or the errno of the step that failed; the old file is then as
// it was and no temporary file is left. An empty writer writes with write(2).
int replaceFile(const std::string& path, std::string_view bytes, const FileWriter& writer = {});

}  // namespace quillax
