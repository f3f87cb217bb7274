#pragma once
// What the rack, the clock and cards and the results share: the client match
// state, the seat rows, the hooks into the rest of the window, and sending.
#include <QTimer>

#include <functional>
#include <string>

#include "client/client_state.h"
#include "client/hooks.h"

namespace quillax {

class SeatRows;

struct GameContext {
  ClientState& state;
  SeatRows& seats;
  SessionHooks hooks;
  std::function<void(const std::string& text)> sendText;

  // Game messages go out only once the host has given us a slot.
  void send(const std::string& text) const {
    if (state.loggedIn && sendText) sendText(text);
  }
  void sound(const std::string& name) const {
    if (hooks.playsounds) hooks.playsounds(name);
  }
  void systemLine(const std::string& text) const {
    if (hooks.systemLine) hooks.systemLine(text);
  }
  bool watching() const { return hooks.watching && hooks.watching(); }
  bool ownTurn() const { return state.activeSeat != 0 && state.activeSeat == state.ownSlot; }
};

// A timer that a test can switch to manual: it then keeps whether it runs
// but never fires, and the test calls the tick handler itself.
class TickTimer : public QTimer {
 public:
  using QTimer::QTimer;
  void setManual(bool manual) {
    manual_ = manual;
    if (manual_) QTimer::stop();
    else if (running_) QTimer::start();
  }
  void start() {
    running_ = true;
    if (!manual_) QTimer::start();
  }
  void stop() {
    running_ = false;
    QTimer::stop();
  }
  bool running() const { return running_; }

 private:
  bool manual_ = false;
  bool running_ = false;
};

}  // namespace quillax
