#pragma once
// A profile (INI) file held as its lines, so that values of one section can be
// read and rewritten while every other byte of the file stays as it was: the
// file is shared with another program that keeps its own sections in it.
//
// Section names and keys match without regard to ASCII case; blanks around
// keys and values are not part of them. The first section of a name, and the
// first key of a name inside it, are the ones read and written. Lines that
// start with ';' or '#' are comments. Plain C++: no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillax {

// Equal but for ASCII case: how names and keys of the file compare.
bool sameIgnoringCase(std::string_view a, std::string_view b);

class ProfileFile {
 public:
  ProfileFile() = default;
  explicit ProfileFile(std::string_view text);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::string value(std::string_view section, std::string_view key,
                    std::string_view fallback) const {
    return value(section, key).value_or(std::string(fallback));
  }
  bool hasSection(std::string_view section) const;

  // Replaces the key's value where it stands; a new key goes after the
  // section's last key, a new section at the end of the file.
  void setValue(std::string_view section, std::string_view key, std::string_view value);

  std::string text() const;

 private:
  struct Line {
    std::string body;  // without its line end
    std::string end;   // "\n", "\r\n", or "" for a last line without one
  };
  struct Span {
    std::size_t header;  // the section's "[name]" line
    std::size_t end;     // one past its last line
  };
  std::optional<Span> findSection(std::string_view section) const;
  // Index of the key's line inside the span.
  std::optional<std::size_t> findKey(const Span& span, std::string_view key) const;
  std::string newLineEnd() const;

  std::vector<Line> lines_;
  bool byteOrderMark_ = false;  // the text began with a UTF-8 byte-order mark
};

// The whole file; a missing or unreadable file reads as empty.
std::string readWholeFile(const std::string& path);

// Writes `text` to a new file beside `path` and renames it over `path`, so
// that a crash part-way leaves either the old file or the new one, never a
// truncated mix (which would lose the other program's sections as well);
// see file_replace.h. Throws std::runtime_error("Unable to write to " + path)
// on any failure.
void replaceFileAtomically(const std::string& path, std::string_view text);

}  // namespace quillax
