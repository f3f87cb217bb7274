#pragma once
// The tally of finished matches: a table of decimal strings, nine columns.
//
// Row 0 is the user: column 1 the matches finished in a seat, column 2 those
// won; the other cells are "0" and unused. Every further row is one followed
// opponent: column 0 the name, then matches together, the opponent's wins,
// the user's wins and a third player's wins, first since the tally began
// (columns 1-4, "Total") and then since the program started (5-8, "Session").
//
// Cells stay strings because the tally text stores them so; a cell that is
// empty counts as 0 wherever it is added to.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillax {

// A tally text that cannot be read.
class ETallyText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TallyTable {
 public:
  static constexpr int kColumns = 9;
  // The winner text of a match the user won.
  static constexpr std::string_view kMine = "addtomine";

  TallyTable();  // row 0 alone, "0" in every cell

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::string& cell(int column, int row) const { return rows_.at(row).at(column); }
  long long number(int column, int row) const;  // the cell as a decimal; "" counts 0
  const std::string& name(int row) const { return cell(0, row); }

  // The first opponent row whose name equals `name` regardless of case; -1
  // when the name is not followed.
  int findRow(std::string_view name) const;
  // Follows `name`: a new last row of zeros. Returns its row, or the row it
  // already had; -1 for a name with a line break, which the tally text, one
  // cell a line, cannot hold.
  int follow(const std::string& name);
  // Drops the opponent row; later rows move up by one.
  void drop(int row);
  // Row 0 back to zeros and every opponent gone.
  void reset();
  // A new program run: the "Session" columns of every opponent start at 0.
  void startSession();

  // Records one finished match. `present` are the other seated players;
  // `winner` is kMine when the user won, else the winner's name as
  // announced (a tie's joined names match nobody).
  void addgame(const std::vector<std::string>& present, std::string_view winner);

  // The tally text: column and row counts, then every cell column by column,
  // each line ended by CR LF.
  std::string text() const;
  // Reads a tally text over this table. On ETallyText the table keeps what
  // was read before the fault: the rows whose names were read, later cells
  // empty.
  void readText(std::string_view text);

 private:
  void addit(int column, int row);

  std::vector<std::array<std::string, kColumns>> rows_;
};

}  // namespace quillax
