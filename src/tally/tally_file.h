#pragma once
// The tally file: an LZRW1-KH container (tlzrw1.h) whose content is the
// tally text. Both directions work in memory; nothing passes through a
// scratch file of a fixed name, which could be a user's own.
#include <cstdint>
#include <ctime>
#include <string>

#include "tally/file_replace.h"
#include "tally/tally_table.h"

namespace quillax {

// The file's name inside the tally folder.
inline constexpr const char* kTallyFileName = "quillaxtally.tld";

// No tally comes near this many bytes of text (a hundred thousand followed
// opponents take a few MB); a container that states more is damaged, and is
// refused before anything is allocated for it.
inline constexpr std::uint64_t kMaxTallyTextBytes = 16u << 20;

// Reads the tally file at `path` over `table`; a missing file leaves the
// table as it is. Throws ELzrw1Exception (its text naming the file) or
// ETallyText; `table` then keeps what was read before the fault.
void loadTallyFile(TallyTable& table, const std::string& path);

// Writes `table` to `path` as a new file renamed over the old one, so a crash
// or a full disk mid-write leaves the previous tally whole. Throws
// std::runtime_error when the file cannot be written; the old file stays.
// `writer` stands in for write(2) in tests.
void saveTallyFile(const TallyTable& table, const std::string& path, const FileWriter& writer = {});

// Moves a tally file that could not be read out of the way, so the next save
// does not wipe the history it may still hold: to "<path>.damaged-<date>",
// with "-2", "-3", ... added when that name is taken. Returns the new path;
// throws std::runtime_error when the file cannot be moved.
std::string moveDamagedTallyAside(const std::string& path, std::time_t now = std::time(nullptr));

}  // namespace quillax
