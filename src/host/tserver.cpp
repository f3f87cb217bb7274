// TServer's sockets, receive queue, dispatch and clocks.
#include "host/tserver.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

#include "net/app_error.h"

namespace quillax {

namespace {

// The text TSock reports when a connection has closed; anything else it
// reports is progress and is ignored.
constexpr std::string_view kSocketClosed = "Socket Closed";

// Both lists are read-only once built, so every host in the process (the
// tests make many) shares one copy.
const TDictn& builtinDictionary() {
  static const TDictn dictionary(reportAppError);
  return dictionary;
}

const std::vector<std::string>& builtinComputerWords() {
  static const std::vector<std::string> words = computerPlayerWords();
  return words;
}

}  // namespace

TServer::TServer(QObject* parent)
    : QObject(parent),
      sock1_(std::make_unique<TSock>()),
      socktimer_(this, kSocktimerMs, [this] { socktimerTimer(); }),
      timer1_(this, kTimer1Ms, [this] { timer1Timer(); }),
      computertimer_(this, kDefaultBotSpeedMs, [this] { computertimerTimer(); }),
      rng_(static_cast<unsigned>(std::random_device{}() ^
                                 std::chrono::steady_clock::now().time_since_epoch().count())),
      spellit_(builtinDictionary()),
      listboxWords_(builtinComputerWords()) {
  sock1_->NoDelay = true;  // every accepted connection answers without delay
  seatSkill_.fill(kDefaultSkill);
  sock1_->OnAccept = [this](TSock* s) { Sock1Accept(s); };
  tempsock_.OnDisconnect = [this](TSock* s) { tempsockDisconnect(s); };
  tempsock_.OnInfo = [this](TSock* s, TSocketInfo i, const std::string& m) {
    tempsockInfo(s, i, m);
  };
}

// The accepted connections are children of Sock1 and go with it, silently:
// a TSock being destroyed reports nothing, so no clean-up runs half-way
// through this destructor.
TServer::~TServer() = default;

void TServer::listenOn(const std::string& port) {
  sock1_->setPortName(port);
  sock1_->setListen(true);
}

void TServer::setClockSecondMs(int ms) {
  clockSecondMs_ = std::max(1, ms);
  timer1_.setInterval(clockSecondMs_);
}

void TServer::setManualClocks(bool manual) {
  socktimer_.setManual(manual);
  timer1_.setManual(manual);
  computertimer_.setManual(manual);
}

// ---------------------------------------------------------------------------
// Connections

void TServer::Sock1Accept(TSock* listener) {
  int chosen = chooseNewcomerSlot(slots_, state_.slotsHandedOut, heldSeats());
  TSock* conn = nullptr;
  if (!listener->Accept(conn)) return;
  if (chosen == kRefuseSlot) {
    // Refused: it gets the one message and goes. No slot, no handlers, so
    // its close reaches none of the clean-up.
    std::string peer = conn->HostName();
    guarded([&] { conn->Send(wire::frame(wire::full())); });
    conn->Close();
    conn->deleteLater();
    if (OnRefused) OnRefused(peer);
    return;
  }
  state_.newcomerSlot = chosen;
  PlayerSlot& slot = slots_[chosen];
  slot.inUse = true;
  slot.connection = conn;
  slot.carry.clear();
  Inbox& inbox = inboxOf(chosen);
  inbox.waiting.clear();
  inbox.messages.reset(allowanceNow_());
  inbox.bytes.reset(allowanceNow_());
  inbox.overdrawn = false;
  inbox.loggedIn = false;
  conn->Tag = chosen;
  conn->OnDisconnect = tempsock_.OnDisconnect;
  conn->OnInfo = tempsock_.OnInfo;
  conn->OnRead = [this](TSock* s, int count) { Sock1Read(s, count); };
  conn->SetKeepAlive(kKeepAliveIdle, kKeepAliveInterval, kKeepAliveProbes);
  sendTo(chosen, wire::sendlogininfo(chosen));
  armLoginTimeout(chosen, conn);
}

void TServer::armLoginTimeout(int slot, TSock* conn) {
  // A silent connection must not hold its slot forever. The timer goes with
  // the connection.
  QTimer::singleShot(loginTimeoutMs_, conn, [this, conn, slot] {
    if (slots_[slot].connection == conn && !inboxOf(slot).loggedIn)
      dropConnection(slot, "no login within " + std::to_string(loginTimeoutMs_) + " ms");
  });
}

void TServer::Sock1Read(TSock* sender, int /*count*/) {
  std::string bytes = sender->Receive();
  int n = sender->Tag;
  // A connection that is no longer its slot's (already cleaned up) is
  // drained and ignored: its bytes must not speak for the slot's next owner.
  if (!SlotTable::isSlot(n) || slots_[n].connection != sender) return;
  Inbox& inbox = inboxOf(n);
  if (inbox.overdrawn) return;  // closing; nothing more of it is carried out
  std::vector<std::string> messages;
  if (!slots_[n].carry.feed(bytes, messages)) {
    sender->DropAsDisconnected();
    return;
  }
  auto now = allowanceNow_();
  for (auto& m : messages) {
    // The terminator counts too: an empty message is not free.
    if (!inbox.messages.take(1, now) || !inbox.bytes.take(static_cast<double>(m.size() + 1), now)) {
      dropConnection(n, "sent more than its allowance");
      return;
    }
    inbox.waiting.push_back(std::move(m));
  }
  if (!inbox.waiting.empty() && !socktimer_.isActive()) socktimer_.start();
}

void TServer::dropConnection(int slot, const std::string& why) {
  Inbox& inbox = inboxOf(slot);
  if (inbox.overdrawn) return;
  inbox.overdrawn = true;
  if (OnDropped) OnDropped(slot, slots_[slot].name, why);
  if (TSock* conn = slots_[slot].connection) conn->DropAsDisconnected();
}

std::size_t TServer::queuedMessages() const {
  std::size_t n = 0;
  for (const Inbox& inbox : receivedlist_) n += inbox.waiting.size();
  return n;
}

void TServer::tempsockDisconnect(TSock* sender) {
  int n = sender->Tag;
  if (SlotTable::isSlot(n) && slots_[n].inUse && slots_[n].connection == sender) sender->Close();
}

void TServer::tempsockInfo(TSock* sender, TSocketInfo, const std::string& msg) {
  if (msg != kSocketClosed) return;
  int n = sender->Tag;
  // TSock reports "Socket Closed" twice for one disconnection (the
  // disconnect handler closes, then the socket closes itself again); only
  // the first finds the connection still in its slot.
  if (!SlotTable::isSlot(n) || slots_[n].connection != sender) return;
  connectionClosed(n);
}

void TServer::disconnectsock(int slot) {
  if (!SlotTable::isSlot(slot) || !slots_[slot].inUse) return;
  if (TSock* conn = slots_[slot].connection) conn->Close();
}

void TServer::dropQueuedFrom(int slot) {
  inboxOf(slot).waiting.clear();
  if (queuedMessages() == 0) socktimer_.stop();
}

// ---------------------------------------------------------------------------
// Dispatch

namespace {

struct Route {
  std::string_view command;
  // Whether the first field is the sender's own slot number, which must
  // match the connection's; "CMD_startgame" and "CMD_justwatch" have none.
  bool senderField;
  void (TServer::*handler)(int, std::string_view);
};

}  // namespace

void TServer::socktimerTimer() {
  // How many of each connection's messages this tick carries out: those
  // waiting now. A handler may close a connection, which takes its waiting
  // messages along, so the count is checked against the queue each time.
  std::array<std::size_t, kSlotCount + 1> due{};
  for (std::size_t n = 1; n <= kSlotCount; ++n) due[n] = receivedlist_[n].waiting.size();
  for (bool more = true; more;) {
    more = false;
    for (std::size_t n = 1; n <= kSlotCount; ++n) {
      auto& waiting = receivedlist_[n].waiting;
      due[n] = std::min(due[n], waiting.size());
      if (due[n] == 0) continue;
      --due[n];
      std::string text = std::move(waiting.front());
      waiting.pop_front();
      dispatch(static_cast<int>(n), text);
      more = more || due[n] > 0;
    }
  }
  if (queuedMessages() == 0) socktimer_.stop();
}

void TServer::dispatch(int sender, const std::string& text) {
  // Checked in this order; each message goes to the one handler of its word.
  static const Route routes[] = {
      {wire::cmd::logininfo, true, &TServer::receivedlogininfo},
      {wire::cmd::kickhim, true, &TServer::kickhim},
      {wire::cmd::chat, true, &TServer::chat},
      {wire::cmd::action, true, &TServer::action},
      {wire::cmd::playasound, true, &TServer::playasound},
      {wire::cmd::startgame, false, &TServer::startgame},
      {wire::cmd::justwatch, false, &TServer::justwatch},
      {wire::cmd::throw_, true, &TServer::throw_},
      {wire::cmd::clickletter, true, &TServer::clickletter},
      {wire::cmd::unclickletter, true, &TServer::unclickletter},
      {wire::cmd::submit, true, &TServer::submit},
      {wire::cmd::choosecata, true, &TServer::choosecata},
      {wire::cmd::clearthem, true, &TServer::clearthem},
  };
  auto split = wire::splitCommand(text);
  if (!split) return;
  for (const Route& route : routes) {
    if (split->command != route.command) continue;
    if (route.senderField) {
      wire::FieldReader reader(split->rest);
      if (reader.number() != sender) return;
    }
    (this->*route.handler)(sender, split->rest);
    return;
  }
}

// ---------------------------------------------------------------------------
// Sending

void TServer::sendTo(int slot, const std::string& text) {
  if (!SlotTable::isSlot(slot) || !slots_[slot].inUse) return;
  TSock* conn = slots_[slot].connection;
  if (!conn) return;
  // One broken connection must not cut a broadcast short.
  guarded([&] { conn->Send(wire::frame(text)); });
}

void TServer::sendToAll(const std::string& text) { sendToAllBut(0, text); }

void TServer::sendToAllBut(int except, const std::string& text) {
  for (int n = 1; n <= kSlotCount; ++n)
    if (n != except) sendTo(n, text);
}

// ---------------------------------------------------------------------------
// Clocks shared with the turn flow

void TServer::timer1Timer() {
  if (!timer1_.isActive()) return;
  if (--state_.countdown >= 1) return;
  timer1_.stop();
  phaseRanOut(state_.timerPhase);
}

void TServer::enterPhase(int phase, int countdown) {
  timer1_.stop();
  state_.timerPhase = phase;
  state_.countdown = countdown;
  timer1_.start();
}

void TServer::wakeComputerPlayers() {
  // A running timer keeps its pending step: restarting it on every human
  // roll or word would let a quick human starve the computer players.
  if (computertimer_.isActive()) return;
  computertimer_.setInterval(std::max(1, botSpeed_ * clockSecondMs_ / kTimer1Ms));
  computertimer_.start();
}

}  // namespace quillax
