#pragma once
// The client's connection to its host: it opens the connection, cuts the
// byte stream into wire messages, queues them, and dispatches one message per
// tick of Timer1 by its command word. It also keeps who sits where: the seat
// rows and, through a hook, the spectator list.
//
// Timer1 runs only while messages wait: the pace stays one message per 1 ms
// tick (a burst plays out over successive ticks, never inside one socket
// event), but an idle table costs no wake-ups.
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/client_state.h"
#include "client/hooks.h"
#include "net/tsock.h"
#include "net/wire.h"

namespace quillax {

class GameBoard;

class SeatRows;

class ClientSession : public QObject {
  Q_OBJECT
 public:
  // What the session needs from the rest of the main window. Every hook may
  // be left empty.
  using Hooks = SessionHooks;

  ClientSession(ClientState& state, SeatRows& seats, Hooks hooks, const std::string& port,
                QObject* parent = nullptr);
  ~ClientSession() override;

  // Connects `sock` to the host; the login follows from the host's greeting.
  void connectTo(const std::string& host);
  // After a lost connection: opens a fresh one to the same host and logs in
  // again under the same name, trying every kReconnectRetryMs for up to
  // `forMs`. The host gives a player it kept the seat for that seat back,
  // and the board comes back from its snapshot. When the time runs out the
  // loss is reported again, and gaveUpReconnecting() tells so.
  static constexpr int kReconnectRetryMs = 2000;
  void reconnect(int forMs);
  bool reconnecting() const { return reconnecting_; }
  bool gaveUpReconnecting() const { return gaveUp_; }
  // Frames and sends one message text. Throws ESockException when there is
  // no connection at all.
  void send(const std::string& text);

  // Builds the rack, the clock and cards and the results on `board` and
  // routes the match messages to them; without it a match is not shown.
  GameBoard& attachBoard(QWidget* board);
  GameBoard* game() const { return game_.get(); }

  TSock& sock() { return *sock_; }
  const std::deque<std::string>& queue() const { return queue_; }
  bool timerRunning() const { return timer1_.isActive(); }

  // --- event handlers ---------------------------------------------------
  void sockRead();
  void sockInfo(const std::string& msg);
  void Timer1Timer();
  // Dispatches the oldest queued message; false when the queue was empty.
  bool processsocktimer();

  // --- handlers of the dispatch table (fields text after the command word)
  void sendloginfo(std::string_view fields);
  void newplayerinfo(std::string_view fields);
  void playerdisconnected(std::string_view fields);
  void havewrongversion(std::string_view fields);
  void wrongversion(std::string_view fields);
  void full(std::string_view fields);
  void chat(std::string_view fields);
  void playasound(std::string_view fields);
  void justwatching(std::string_view fields);
  // The match itself: rack, clock, score cards and results.
  void startgame(std::string_view fields);
  void nextplayer(std::string_view fields);
  void theletters(std::string_view fields);
  void clickletter(std::string_view fields);
  void unclickletter(std::string_view fields);
  void clearthem(std::string_view fields);
  void invalidword(std::string_view fields);
  void extrabonus(std::string_view fields);
  void updatescore(std::string_view fields);
  void choosecat(std::string_view fields);
  void hisscore(std::string_view fields);
  void postwords(std::string_view fields);
  void finishround(std::string_view fields);
  void winner(std::string_view fields);
  void gamestats(std::string_view fields);

  using Handler = void (ClientSession::*)(std::string_view);
  struct Route {
    std::string_view command;
    Handler handler;
  };
  // Every command word the client handles, and who handles it.
  static const std::vector<Route>& dispatchTable();

 private:
  void systemLine(const std::string& text);
  // The host closed the connection: tells the player, once, and the window
  // closes.
  void connectionLost();
  // Nothing more is dispatched and the window closes, without a word.
  void endSession();

  ClientState& state_;
  SeatRows& seats_;
  Hooks hooks_;
  std::unique_ptr<TSock> sock_;
  wire::Framer framer_;
  std::deque<std::string> queue_;
  std::vector<std::string> framed_;  // scratch for the framer
  QTimer timer1_;
  bool dispatching_ = false;  // a handler is running
  bool hostGone_ = false;     // the connection closed; the queue may still hold messages
  bool ended_ = false;        // the window was told to close; nothing more happens
  bool reconnecting_ = false; // trying to reach the host again
  bool gaveUp_ = false;       // the last reconnection ran out of time
  QElapsedTimer reconnectClock_;
  int reconnectForMs_ = 0;
  // A fresh socket with the session's handlers, the old one let go safely
  // (this may run inside one of its own events).
  void makeSocket();
  void connectAgain(int delayMs);
  std::unique_ptr<GameBoard> game_;
};

}  // namespace quillax
