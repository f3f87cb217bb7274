#pragma once
// Watching and moderation: the "Just Watch" switch, the hosting player's
// menu on each seat's name, the removal requests, and the host's watching
// announcements. Every visible change waits for the host's announcement.
#include <QAction>
#include <QMenu>
#include <QObject>

#include <functional>
#include <string>
#include <string_view>

#include "client/client_state.h"

namespace quillax {

class SeatRows;

class Spectators : public QObject {
  Q_OBJECT
 public:
  struct Services {
    std::function<void(const std::string& message)> send;
    std::function<void(const std::string& text)> systemLine;
    std::function<void(int seat)> viewScoreCard;
  };

  Spectators(ClientState& state, SeatRows& seats, Services services, QWidget* menuParent);

  void kicking(int target);
  void justwatching(std::string_view fields);
  void label_playername1ContextPopup(int seat);  // prepares popup_kick
  void RemoveFromGame1Click();
  void SettoJustWatch1Click() { requestWatch(1); }
  void UnsetJustWatch1Click() { requestWatch(2); }
  void JustWatch1Click();

  QAction* justWatchAction() const { return justWatch_; }
  QMenu* seatMenu() const { return popupKick_; }
  bool watching() const { return justWatch_->isChecked(); }

 private:
  void requestWatch(int flag);

  ClientState& state_;
  SeatRows& seats_;
  Services services_;
  QAction* justWatch_ = nullptr;
  QMenu* popupKick_ = nullptr;
};

}  // namespace quillax
