#pragma once
// The tally file: an LZRW1-KH container (tlzrw1.h) whose content is the
// tally text. Both directions work in memory; nothing passes through a
// scratch file of a fixed name, which could be a user's own.
#include <string>

#include "tally/tally_table.h"

namespace quillax {

// The file's name inside the tally folder.
inline constexpr const char* kTallyFileName = "quillaxtally.tld";

// Reads the tally file at `path` over `table`; a missing file leaves the
// table as it is. Throws ELzrw1Exception (its text naming the file) or
// ETallyText; `table` then keeps what was read before the fault.
void loadTallyFile(TallyTable& table, const std::string& path);

// Writes `table` to `path` as a new file renamed over the old one, so a crash
// or a full disk mid-write leaves the previous tally whole. Throws
// std::runtime_error when the file cannot be written; the old file stays.
void saveTallyFile(const TallyTable& table, const std::string& path);

}  // namespace quillax
