#pragma once
// TServer: the authority over one match. It owns the listener Sock1, every
// accepted connection, the slot table, the receive queue and the host's
// clocks. It knows nothing of windows; the game window and quillax-host both
// drive it through this interface.
//
// Identity: a request's sender is the slot of the connection it arrived on
// (the connection's Tag), never the slot number written inside the request.
// A request whose own slot field names another slot is ignored, so no client
// can speak for another.
#include <QObject>

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "host/allowance.h"
#include "host/computer_player.h"
#include "host/host_clock.h"
#include "host/skill.h"
#include "host/slot_table.h"
#include "dict/tdictn.h"
#include "net/tsock.h"
#include "net/wire.h"

namespace quillax {

class TServer : public QObject {
  Q_OBJECT

 public:
  // Each connection's allowance: messages and bytes per second, and the most
  // it may send at once. A connection that goes past either is closed as if
  // it had disconnected; a person typing and clicking stays far below.
  static constexpr double kMessagesPerSecond = 50;
  static constexpr double kMessageBurst = 200;
  static constexpr double kBytesPerSecond = 64 * 1024;
  static constexpr double kByteBurst = 256 * 1024;
  // A chat line, action or sound text is relayed cut to this many bytes, so
  // one request cannot grow into megabytes sent to every player.
  static constexpr std::size_t kMaxRelayedText = 1000;
  // A connection that has not logged in this long after its slot offer is
  // closed and the slot freed.
  static constexpr int kLoginTimeoutMs = 10000;
  static constexpr int kSocktimerMs = 10;
  static constexpr int kTimer1Ms = 1000;
  static constexpr int kDefaultBotSpeedMs = 1100;
  static constexpr int kDefaultTurnSeconds = 60;

  // Keep-alive on accepted connections: a peer that vanished without closing
  // is found within about two minutes (60 s idle, then 3 probes 10 s apart)
  // and cleaned up like any closed connection.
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
  int listeningPort() const { return sock1_->LocalPort(); }

  // The computer players' pace in milliseconds (1500, 1100 or 750), read
  // afresh at every wake-up of computertimer.
  void setBotSpeed(int ms) { botSpeed_ = ms; }
  int botSpeed() const { return botSpeed_; }

  // A dedicated host has no hosting player of its own: the player in slot 1
  // may leave like any other, and the turn clock treats it so.
  void setDedicated(bool dedicated) { dedicated_ = dedicated; }

  // A seated player whose connection drops while a match runs keeps the
  // seat, score card and all, for this long: a login with the same name
  // meanwhile gets that seat back; nobody else is given it.
  static constexpr long long kSeatHoldMs = 120000;
  // The clock holds are timed by, in milliseconds; a test sets its own.
  void setHoldClock(std::function<long long()> nowMs) { holdClock_ = std::move(nowMs); }
  // The seats held now: bit n for seat n.
  unsigned heldSeats() const;

  // How well the computer plays: setBotSkill for every seat (the hosting
  // player's choice), setSeatSkill for one seat 1..4.
  void setBotSkill(Skill skill) { seatSkill_.fill(skill); }
  void setSeatSkill(int seat, Skill skill);
  Skill seatSkill(int seat) const;

  // The letter dice and the computer players draw from this generator,
  // seeded from the clock; a test fixes the seed to replay a match.
  void setRandomSeed(unsigned seed) { rng_.seed(seed); }

  // --- clocks ---------------------------------------------------------------
  // Manual clocks: the real timers never fire; a test calls the tick
  // functions below instead. Whether each clock is running is still kept.
  void setManualClocks(bool manual);
  // How many real milliseconds one second of the match clocks lasts (1000
  // in play). The turn clock and the computer players' pace scale with it,
  // so a whole match can be replayed quickly against a real host.
  void setClockSecondMs(int ms);
  // One tick of socktimer: carries out every message that was waiting when
  // the tick began, one from each connection in turn, so nobody waits behind
  // another's backlog. socktimer runs only while messages wait, so an idle
  // host costs nothing.
  void socktimerTimer();
  // One tick of the turn clock: counts the phase down and, when it runs
  // out, hands the phase to phaseRanOut().
  void timer1Timer();
  // One wake-up of the computer players.
  virtual void computertimerTimer();
  bool socktimerActive() const { return socktimer_.isActive(); }
  bool timer1Active() const { return timer1_.isActive(); }
  bool computertimerActive() const { return computertimer_.isActive(); }
  int computertimerInterval() const { return computertimer_.interval(); }

  // --- state, read-only to the outside ---------------------------------------
  const SlotTable& slotTable() const { return slots_; }
  const HostState& state() const { return state_; }
  std::size_t queuedMessages() const;
  // For tests: how long a connection may take to log in, and the clock the
  // allowances are counted by (a replay faster than real time brings its own).
  void setLoginTimeoutMs(int ms) { loginTimeoutMs_ = ms; }
  void setAllowanceClock(std::function<Allowance::Clock::time_point()> now) { allowanceNow_ = std::move(now); }
  TSock* Sock1() const { return sock1_.get(); }

  // --- notifications for a log or a window (all optional) --------------------
  // A login was admitted into `slot` (its name as stored).
  std::function<void(int slot, const std::string& name)> OnAdmitted;
  // A connection was refused because every slot is in use.
  std::function<void(const std::string& peerAddress)> OnRefused;
  // The connection of `slot` closed; `name` as it was (empty before login).
  std::function<void(int slot, const std::string& name)> OnDeparted;
  // The host is closing the connection of `slot` for `why`; OnDeparted
  // follows once it has closed.
  std::function<void(int slot, const std::string& name, const std::string& why)> OnDropped;

 protected:
  // --- the turn flow -----------------------------------------------------------
  // Stubs here; the turn and round flow, word checking and the computer
  // players override or fill them in.
  // Turn start: draws the letters, advances the current player, announces
  // the turn and enters the getting-ready phase.
  virtual void findplayer();
  // The action of a timer phase whose countdown has run out.
  virtual void phaseRanOut(int phase);
  // Request handlers; each gets the sender's slot (from its connection) and
  // the text after the command word, slot field included.
  virtual void throw_(int sender, std::string_view rest);
  virtual void clickletter(int sender, std::string_view rest);
  virtual void unclickletter(int sender, std::string_view rest);
  virtual void submit(int sender, std::string_view rest);
  virtual void choosecata(int sender, std::string_view rest);
  virtual void clearthem(int sender, std::string_view rest);

  // Match start from slot 1: resets the seats and starts the first turn.
  void startgame(int sender, std::string_view rest);
  // Stops timer1, sets the phase and its countdown, starts timer1 again.
  void enterPhase(int phase, int countdown);
  // Starts computertimer at the bot speed unless it already runs.
  void wakeComputerPlayers();

  // The turn flow's steps between requests (turn_flow.cpp).
  void getready();
  void choosecat();
  void finishround();
  void checkforwin();
  // No seat is left to play: the match stops without a winner.
  void endMatchQuietly();
  // A turn is due but no seat is there to play it.
  void noSeatToPlay();
  // Marks every seat that is in use or computer-played as taking part in
  // the match.
  void noteSeatsTakingPart();
  // Whether the computer must act now for the current seat (or, in
  // simultaneous play, for any seat).
  bool computerShouldAct() const;

  // The computer players (computer.cpp).
  void computerplay(int seat);
  void chooseforthem(int seat);
  // Where the seat's next word lies on its dice, as its skill finds it;
  // nothing when it finds none (an expert then rather rolls again).
  std::optional<computer::Placement> computerWord(int seat);

  // Sending; a broadcast goes to every slot in use.
  void sendTo(int slot, const std::string& text);
  void sendToAll(const std::string& text);
  void sendToAllBut(int slot, const std::string& text);

  SlotTable slots_;
  HostState state_;

 private:
  friend class SelfPlayHost;

  // What an expert found on a seat's dice, kept while the dice stay.
  struct ExpertMemory {
    std::array<Die, kDice> dice{};
    std::vector<std::uint32_t> fits;
  };

  // What one slot's connection sent that has not been carried out yet, in
  // its order, and what it may still send.
  struct Inbox {
    std::deque<std::string> waiting;
    Allowance messages{kMessagesPerSecond, kMessageBurst};
    Allowance bytes{kBytesPerSecond, kByteBurst};
    bool overdrawn = false;  // past its allowance; being closed
    bool loggedIn = false;
  };

  // Events of Sock1, tempsock and the accepted connections.
  void Sock1Accept(TSock* listener);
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

  void dispatch(int sender, const std::string& text);
  Inbox& inboxOf(int slot) { return receivedlist_[static_cast<std::size_t>(slot)]; }
  // Closes the connection of `slot` (from the event loop) for `why`.
  void dropConnection(int slot, const std::string& why);
  // Closes a connection that has not logged in within the login timeout.
  void armLoginTimeout(int slot, TSock* conn);

  // Seat holds (seat_hold.cpp).
  void holdSeat(int seat, const std::string& name);
  void releaseHolds();
  int heldSeatFor(const std::string& name) const;
  // Moves the connection of `from` (not yet logged in) into the held seat
  // `to` and offers it that slot.
  void reclaimSeat(int from, int to);

  void disconnectsock(int slot);
  void connectionClosed(int slot);
  void dropQueuedFrom(int slot);
  wire::GameStats gamestatsFor(int newcomer) const;
  bool allSeatsChosen() const;
  // Whether every seated player has left, so a running match must end now.
  bool seatsDeserted() const;

  std::unique_ptr<TSock> sock1_;
  TSock tempsock_;  // never opened; carries the handlers every connection gets
  std::array<Inbox, kSlotCount + 1> receivedlist_;  // by slot; entry 0 unused
  HostClock socktimer_;
  HostClock timer1_;
  HostClock computertimer_;
  bool dedicated_ = false;
  struct SeatHold {
    std::string name;
    long long until = 0;
  };
  std::array<SeatHold, kSeatCount + 1> holds_;
  std::function<long long()> holdClock_;
  unsigned removed_ = 0;  // slots being removed by the hosting player: bit n for slot n
  int botSpeed_ = kDefaultBotSpeedMs;
  std::array<Skill, kSeatCount + 1> seatSkill_;
  std::array<ExpertMemory, kSeatCount + 1> expert_;
  int clockSecondMs_ = kTimer1Ms;
  int loginTimeoutMs_ = kLoginTimeoutMs;
  std::function<Allowance::Clock::time_point()> allowanceNow_ = [] { return Allowance::Clock::now(); };
  std::mt19937 rng_;
  const TDictn& spellit_;
  const std::vector<std::string>& listboxWords_;
};

}  // namespace quillax
