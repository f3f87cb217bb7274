#include "tally/tally_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace quillax {
namespace {

constexpr std::string_view kEol = "\r\n";

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool isDecimal(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The text's lines, CR LF or bare LF. The newline that ends the last line
// does not start another one, but an empty line before it is an empty cell.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

long long readCount(std::string_view line, const char* what) {
  long long n = 0;
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
  if (line.empty() || ec != std::errc() || end != line.data() + line.size() || n < 1)
    throw ETallyText("The tally's " + std::string(what) + " count '" + std::string(line) +
                     "' is not a valid number");
  return n;
}

}  // namespace

TallyTable::TallyTable() { reset(); }

long long TallyTable::number(int column, int row) const {
  const std::string& s = cell(column, row);
  long long n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);  // "" stays 0
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
  return n;
}

void TallyTable::addit(int column, int row) {
  // Counted on the digits themselves: a count of any length the text holds
  // goes up by one, never wraps or falls back to 1.
  std::string& cell = rows_.at(row).at(column);
  if (!isDecimal(cell)) cell.assign(1, '0');
  std::size_t at = cell.size();
  while (at > 0 && cell[at - 1] == '9') cell[--at] = '0';
  if (at == 0)
    cell = '1' + cell;
  else
    ++cell[at - 1];
}

int TallyTable::findRow(std::string_view name) const {
  for (int r = 1; r < rowCount(); ++r)
    if (sameNameIgnoringCase(rows_[r][0], name)) return r;
  return -1;
}

int TallyTable::follow(const std::string& name) {
  if (int r = findRow(name); r > 0) return r;
  if (name.find_first_of("\r\n") != std::string::npos) return -1;
  auto& row = rows_.emplace_back();
  row.fill("0");
  row[0] = name;
  return rowCount() - 1;
}

void TallyTable::drop(int row) {
  if (row < 1 || row >= rowCount()) throw std::out_of_range("tally row");
  rows_.erase(rows_.begin() + row);
}

void TallyTable::reset() {
  rows_.assign(1, {});
  rows_[0].fill("0");
}

void TallyTable::startSession() {
  for (int r = 1; r < rowCount(); ++r)
    for (int c = 5; c <= 8; ++c) rows_[r][c] = "0";
}

void TallyTable::addgame(const std::vector<std::string>& present, std::string_view winner) {
  addit(1, 0);
  if (winner == kMine) addit(2, 0);
  for (const std::string& name : present) {
    int r = findRow(name);
    if (r < 0) continue;
    for (int c = 1; c < kColumns; ++c)
      if (rows_[r][c].empty()) rows_[r][c] = "0";
    addit(1, r);
    addit(5, r);
    // The stored name is compared exactly: "ann" winning is not Ann's win.
    int won = rows_[r][0] == winner ? 2 : winner == kMine ? 3 : 4;
    addit(won, r);
    addit(won + 4, r);
  }
}

std::string TallyTable::text() const {
  std::string out = std::to_string(kColumns);
  out += kEol;
  out += std::to_string(rowCount());
  out += kEol;
  for (int c = 0; c < kColumns; ++c)
    for (const auto& row : rows_) {
      out += row[c];
      out += kEol;
    }
  return out;
}

void TallyTable::readText(std::string_view text) {
  std::vector<std::string_view> lines = splitLines(text);
  if (lines.size() < 2) throw ETallyText("The tally text ends before its counts");
  if (long long columns = readCount(lines[0], "column"); columns != kColumns)
    throw ETallyText("The tally has " + std::to_string(columns) + " columns, not " +
                     std::to_string(kColumns));
  long long rows = readCount(lines[1], "row");
  std::size_t cells = lines.size() - 2;
  // A row whose name is missing was never read; a count beyond the lines
  // present is damage, and must not size the table.
  auto named = static_cast<int>(std::min<long long>(rows, static_cast<long long>(cells)));
  rows_.resize(std::max(named, 1));
  for (int r = 1; r < named; ++r) rows_[r].fill("");
  std::size_t at = 2;
  for (int c = 0; c < kColumns; ++c) {
    for (long long r = 0; r < rows; ++r, ++at) {
      if (at >= lines.size()) throw ETallyText("The tally text ends before its last cell");
      std::string_view value = lines[at];
      if (c > 0 && !value.empty() && !isDecimal(value))
        throw ETallyText("'" + std::string(value) + "' in the tally is not a valid number");
      rows_[r][c] = value;
    }
  }
  // Lines beyond the last cell mean the counts do not describe the text.
  if (at < lines.size()) throw ETallyText("The tally text goes on after its last cell");
}

}  // namespace quillax
