#pragma once
// The spectator list window: entries "slot: name", added and removed by the
// session, and the hosting player's "Remove From Game" on the entry under
// the mouse.
#include <QListWidget>

#include <functional>
#include <string>

#include "shell/small_windows.h"

namespace quillax {

class Tspylist : public TiledDialog {
 public:
  explicit Tspylist(std::function<void(int slot)> kicking, QWidget* parent = nullptr);

  void addEntry(const std::string& entry);
  // Removes the entry; false when it is not listed.
  bool removeEntry(const std::string& entry);
  QListWidgetItem* findEntry(const std::string& entry) const;
  void enableKick(bool enabled);

  void listbox_spysMouseMove(const QPoint& at);
  void popup_kickhimClick();

  QListWidget* list() const { return list_; }
  QAction* kickItem() const { return kick_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int slot)> kicking_;
  QListWidget* list_ = nullptr;
  QAction* kick_ = nullptr;
};

}  // namespace quillax
