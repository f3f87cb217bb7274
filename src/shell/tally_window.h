#pragma once
// The tally window: the user's own count, the players of the current match
// (tick one to follow them), the followed opponents (untick one to drop
// them) and the selected opponent's Total and Session figures.
//
// The table itself is TallyTable; this window shows it, and writes it to the
// tally file after every change, so a crash loses nothing already shown.
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

#include "shell/small_windows.h"
#include "tally/tally_table.h"

class QLabel;

namespace quillax {

class Ttallylist : public TiledDialog {
 public:
  struct Services {
    // Folder of the tally file; empty keeps the tally in memory only.
    QString folder;
    // The other seated players of the current match, in seat order.
    std::function<std::vector<std::string>()> currentPlayers;
    // Asks a Yes/No question; true for Yes. Empty asks in a message box.
    std::function<bool(const QString&)> confirm;
    // Tells the player something in a system line of the chat.
    std::function<void(const std::string&)> tell;
  };

  explicit Ttallylist(Services services, QWidget* parent = nullptr);
  ~Ttallylist() override;  // a change that could not be written gets a last try

  const TallyTable& table() const { return table_; }
  QString filePath() const;

  // Fills "Players In Current Game" from the seats; followed players ticked.
  void loadchecklist();
  // Records one finished match: kMine when the user won, else the winner's
  // name as announced.
  void addgame(const std::string& winner);

  // --- handlers ---------------------------------------------------------
  void checklistClickCheck(QListWidgetItem* item);
  void listbox_tallyClickCheck(QListWidgetItem* item);
  void listbox_tallyClick(int index);
  void button_resetClick();

 private:
  void load();
  void save();
  // Shows row 0 and rebuilds "Players Being Tallied" from the table.
  void loadtally();
  void showOpponent(int row);
  bool confirm(const QString& question);

  Services services_;
  TallyTable table_;
  bool unsaved_ = false;  // the file is behind the table
  bool writable_ = true;  // false while a damaged file that could not be moved holds the name
  bool toldSaveFailure_ = false;  // until a save succeeds again
  bool updating_ = false;  // check marks set by the window itself
  QListWidget* checklist_ = nullptr;
  QListWidget* tallied_ = nullptr;
};

}  // namespace quillax
