#pragma once
// TServer: the authority over one match. It owns the listener Sock1, every
// accepted connection, the slot table, the receive queue and the host's
// clocks. It knows nothing of windows; the game window and quillax-host both
// drive it through this interface.
//
// Identity: a request's sender is the slot of the connection it arrived on
// (the connection's Tag), never the slot number written inside the request.
// A request whose own slot field names another slot is ignored.
#include <QObject>

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/slot_table.h"
#include "net/tsock.h"
#include "net/wire.h"

class QTimer;

namespace quillax {

class TServer : public QObject {
  Q_OBJECT

 public:
  // A connection with more than this many messages waiting in the receive
  // queue is closed as if it had disconnected: one flooding peer must not
  // starve the others of the shared 100-messages-a-second dispatch.
  static constexpr int kMaxQueuedPerConnection = 200;
  static constexpr int kSocktimerMs = 10;
  static constexpr int kTimer1Ms = 1000;
  static constexpr int kDefaultBotSpeedMs = 1100;

  // Keep-alive on accepted connections: a peer that vanished without closing
  // is found within about two minutes (60 s idle, then 3 probes 10 s apart).
  static constexpr int kKeepAliveIdle = 60;
  static constexpr int kKeepAliveInterval = 10;
  static constexpr int kKeepAliveProbes = 3;

  explicit TServer(QObject* parent = nullptr);
  ~TServer() override;
  TServer(const TServer&) = delete;
  TServer& operator=(const TServer&) = delete;

  // Sets Sock1 listening on `port` ("0" lets the system choose; read it back
  // with listeningPort()). Throws ESockException ("Listen - Error Binding
  // Socket" and the like) on failure.
  void listenOn(const std::string& port);
  int listeningPort() const;

  // The computer players' pace in milliseconds (1500, 1100 or 750), read
  // afresh at every wake-up of computertimer.
  void setBotSpeed(int ms);
  int botSpeed() const { return botSpeed_; }

  // --- clocks ---------------------------------------------------------------
  // Manual clocks: the real QTimers never start, and a test ticks them by
  // calling the tick functions below. Set before listening.
  void setManualClocks(bool manual);
  bool manualClocks() const { return manualClocks_; }
  // One tick of socktimer: dispatches at most one queued message.
  void socktimerTimer();
  // One tick of the turn clock; the turn flow fills it in.
  virtual void timer1Timer();
  // One wake-up of the computer players; the turn flow fills it in.
  virtual void computertimerTimer();
  // Whether socktimer would run now (it runs only while messages wait).
  bool socktimerActive() const;

  // --- state, read-only to the outside ---------------------------------------
  const SlotTable& slots() const { return slots_; }
  const HostState& state() const { return state_; }
  std::size_t queuedMessages() const { return receivedlist_.size(); }
  TSock* Sock1() const { return sock1_.get(); }

  // --- notifications for a log or a window (all optional) --------------------
  // A login was admitted into `slot`.
  std::function<void(int slot, const std::string& name)> OnAdmitted;
  // A connection was refused because every slot is in use.
  std::function<void(const std::string& peerAddress)> OnRefused;
  // The connection in `slot` closed; `name` as it was (empty before login).
  std::function<void(int slot, const std::string& name)> OnDeparted;
  // A connection was accepted into `slot` (before its login).
  std::function<void(int slot, const std::string& peerAddress)> OnAccepted;

 protected:
  // --- hooks of the turn flow ---------------------------------------------------
  // Called by the connection clean-up when the departing slot was the
  // current player of a running turn-based match (and not slot 1): the
  // unfinished turn must end without a category.
  virtual void endTurnOfDepartedPlayer(int slot);
  // Called by the connection clean-up in simultaneous play when a seat left
  // while the round could now be complete: the round should end if every
  // remaining seat has chosen.
  virtual void checkRoundCompleteAfterDeparture(int slot);
  // Called after a seat was handed to the computer (just-watch "1") and it
  // is that seat's turn, or play is simultaneous.
  virtual void wakeComputerPlayers();
  // Request handlers of the turn flow; they receive the sender's slot (from
  // the connection) and the text after the command word.
  virtual void startgame(int sender, std::string_view rest);
  virtual void throw_(int sender, std::string_view rest);
  virtual void clickletter(int sender, std::string_view rest);
  virtual void unclickletter(int sender, std::string_view rest);
  virtual void submit(int sender, std::string_view rest);
  virtual void choosecata(int sender, std::string_view rest);
  virtual void clearthem(int sender, std::string_view rest);

  // Sending.
  void sendTo(int slot, const std::string& text);
  void sendToAll(const std::string& text);
  void sendToAllBut(int slot, const std::string& text);

  SlotTable slots_;
  HostState state_;

 private:
  struct Queued {
    int sender = 0;  // the Tag of the connection the message arrived on
    std::string text;
  };

  // Events of Sock1, tempsock and the accepted connections.
  void Sock1Accept(TSock* sender);
  void Sock1Read(TSock* sender, int count);
  void tempsockDisconnect(TSock* sender);
  void tempsockInfo(TSock* sender, TSocketInfo info, const std::string& msg);

  // Request handlers of the front door.
  void receivedlogininfo(int sender, std::string_view rest);
  void kickhim(int sender, std::string_view rest);
  void chat(int sender, std::string_view rest);
  void action(int sender, std::string_view rest);
  void playasound(int sender, std::string_view rest);
  void justwatch(int sender, std::string_view rest);

  void dispatch(const Queued& message);
  void disconnectsock(int slot);
  void connectionClosed(int slot);
  void startSocktimerIfNeeded();
  wire::GameStats gamestatsFor(int newcomer) const;

  std::unique_ptr<TSock> sock1_;
  TSock tempsock_;  // never opened; carries the handlers every connection gets
  std::deque<Queued> receivedlist_;
  QTimer* socktimer_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* computertimer_ = nullptr;
  bool manualClocks_ = false;
  int botSpeed_ = kDefaultBotSpeedMs;
};

}  // namespace quillax
