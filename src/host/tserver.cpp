// TServer's sockets, receive queue, dispatch and clocks.
#include "host/tserver.h"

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
  int chosen = chooseNewcomerSlot(slots_, state_.slotsHandedOut);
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
  slot.queued = 0;
  conn->Tag = chosen;
  conn->OnDisconnect = tempsock_.OnDisconnect;
  conn->OnInfo = tempsock_.OnInfo;
  conn->OnRead = [this](TSock* s, int count) { Sock1Read(s, count); };
  conn->SetKeepAlive(kKeepAliveIdle, kKeepAliveInterval, kKeepAliveProbes);
  sendTo(chosen, wire::sendlogininfo(chosen));
}

void TServer::Sock1Read(TSock* sender, int /*count*/) {
  std::string bytes = sender->Receive();
  int n = sender->Tag;
  // A connection that is no longer its slot's (already cleaned up) is
  // drained and ignored: its bytes must not speak for the slot's next owner.
  if (!SlotTable::isSlot(n) || slots_[n].connection != sender) return;
  PlayerSlot& slot = slots_[n];
  std::vector<std::string> messages;
  bool withinLimit = slot.carry.feed(bytes, messages);
  for (auto& m : messages) receivedlist_.push_back({n, std::move(m)});
  slot.queued += static_cast<int>(messages.size());
  if (!withinLimit || slot.queued > kMaxQueuedPerConnection) {
    sender->DropAsDisconnected();
  }
  if (!receivedlist_.empty() && !socktimer_.isActive()) socktimer_.start();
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
  std::erase_if(receivedlist_, [slot](const Queued& q) { return q.sender == slot; });
  slots_[slot].queued = 0;
  if (receivedlist_.empty()) socktimer_.stop();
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
  if (receivedlist_.empty()) {
    socktimer_.stop();
    return;
  }
  Queued message = std::move(receivedlist_.front());
  receivedlist_.pop_front();
  if (SlotTable::isSlot(message.sender)) --slots_[message.sender].queued;
  if (receivedlist_.empty()) socktimer_.stop();
  dispatch(message);
}

void TServer::dispatch(const Queued& message) {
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
  auto split = wire::splitCommand(message.text);
  if (!split) return;
  for (const Route& route : routes) {
    if (split->command != route.command) continue;
    if (route.senderField) {
      wire::FieldReader reader(split->rest);
      if (reader.number() != message.sender) return;
    }
    (this->*route.handler)(message.sender, split->rest);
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
