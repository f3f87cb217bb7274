/*
 * Holds an INI file as a vector of lines, each with its own line end, so that an edit changes only
 * the lines it touches. The constructor splits the text. findSection and findKey find the first
 * section and the first key that match without regard to ASCII case. value reads through them, and
 * setValue either replaces a line in place or inserts a new one. text() joins the lines again,
 * with the byte-order mark if one was found. The file helpers read a whole file, giving empty on
 * failure, and replace a file through replaceFile.
 */
#include "profile_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tally/file_replace.h"

namespace quillax {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
  // Only spaces, tabs and carriage returns are trimmed. Any other whitespace stays part of a key
  // or value.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The name of a "[name]" line, or nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the first ']' is ignored, so "[ quillax ] x" names "quillax".
  return trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
  std::string_view t = trim(line);
  // Blank lines, comments and headers are never key lines, and neither is a line without '='.
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view value = trim(t.substr(eq + 1));
  // A value in matching quotes is read without them.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  // The key ends at the first '=', so the value may contain '=': "a = b=c" gives key "a" and value
  // "b=c". A lone quote character is shorter than 2 and is kept as it is.
  return KeyLine{trim(t.substr(0, eq)), value};
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Only A to Z are folded; any other byte must match exactly. Strings of different lengths never
  // match.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

ProfileFile::ProfileFile(std::string_view text) {
  // A byte-order mark is no part of the first line (it would hide a section
  // header there); it is written back as it was found.
  if (text.starts_with(kByteOrderMark)) {
    byteOrderMark_ = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      // A last line without a newline keeps an empty end, so text() gives back the same bytes.
      lines_.push_back({std::string(text), ""});
      break;
    }
    std::string_view body = text.substr(0, nl);
    // A "\r" counts as part of the line end only directly before "\n". A lone "\r" elsewhere stays
    // in the body.
    bool cr = !body.empty() && body.back() == '\r';
    if (cr) body.remove_suffix(1);
    lines_.push_back({std::string(body), cr ? "\r\n" : "\n"});
    text.remove_prefix(nl + 1);
  }
}

std::optional<ProfileFile::Span> ProfileFile::findSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = sectionName(lines_[i].body);
    if (!name || !sameIgnoringCase(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !sectionName(lines_[end].body)) ++end;
    return Span{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileFile::findKey(const Span& span, std::string_view key) const {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    auto kl = keyLine(lines_[i].body);
    // The first matching key inside the span wins; later duplicates are never read or written.
    if (kl && sameIgnoringCase(kl->key, key)) return i;
  }
  return std::nullopt;
}

bool ProfileFile::hasSection(std::string_view section) const {
  return findSection(section).has_value();
}

std::optional<std::string> ProfileFile::value(std::string_view section,
                                              std::string_view key) const {
  auto span = findSection(section);
  if (!span) return std::nullopt;
  auto at = findKey(*span, key);
  if (!at) return std::nullopt;
  // keyLine cannot fail here, because findKey has already matched this line.
  return std::string(keyLine(lines_[*at].body)->value);
}

std::string ProfileFile::newLineEnd() const {
  // New lines follow the file's own convention.
  for (const Line& l : lines_)
    if (!l.end.empty()) return l.end;
  // The first line end found decides. A file with no line ends, whether empty or a single
  // unterminated line, gets "\n".
  return "\n";
}

void ProfileFile::setValue(std::string_view section, std::string_view key,
                           std::string_view value) {
  std::string body = std::string(key) + "=" + std::string(value);
  auto span = findSection(section);
  if (span) {
    if (auto at = findKey(*span, key)) {
      lines_[*at].body = std::move(body);
      return;
    }
    // After the last key line, so blank lines and comments that separate
    // this section from the next one stay where they are.
    std::size_t after = span->header + 1;
    for (std::size_t i = span->header + 1; i < span->end; ++i)
      if (keyLine(lines_[i].body)) after = i + 1;
    std::string end = newLineEnd();
    // The line before may be a last line without an end. It gets one so the new line does not join
    // onto it.
    if (lines_[after - 1].end.empty()) lines_[after - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after), Line{std::move(body), end});
    return;
  }
  std::string end = newLineEnd();
  // The same goes for a new section appended at the end of the file.
  if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
  lines_.push_back({"[" + std::string(section) + "]", end});
  lines_.push_back({std::move(body), end});
}

std::string ProfileFile::text() const {
  std::string out(byteOrderMark_ ? kByteOrderMark : std::string_view());
  for (const Line& l : lines_) out += l.body + l.end;
  return out;
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives "", which parses to no lines.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceFileAtomically(const std::string& path, std::string_view text) {
  // A nonzero result from replaceFile is the only failure that is checked.
  if (replaceFile(path, text) != 0) throw std::runtime_error("Unable to write to " + path);
}

}  // namespace quillax
