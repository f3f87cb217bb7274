#include "session.h"

#include <QLabel>
#include <QPointer>

#include "client/game_board.h"
#include "client/seat_rows.h"
#include "net/app_error.h"

namespace quillax {

namespace {

QString fromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

ClientSession::ClientSession(ClientState& state, SeatRows& seats, Hooks hooks,
                             const std::string& port, QObject* parent)
    : QObject(parent), state_(state), seats_(seats), hooks_(std::move(hooks)) {
  makeSocket();
  sock_->setPortName(port);
  timer1_.setObjectName("Timer1");
  timer1_.setInterval(1);
  timer1_.setTimerType(Qt::PreciseTimer);
  connect(&timer1_, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
}

ClientSession::~ClientSession() {
  // Closing the socket on the way out reports "Socket Closed"; nobody must
  // act on that while the window is being torn down.
  sock_->OnInfo = nullptr;
  sock_->OnRead = nullptr;
  game_.reset();
}

GameBoard& ClientSession::attachBoard(QWidget* board) {
  game_ = std::make_unique<GameBoard>(
      GameContext{state_, seats_, hooks_, [this](const std::string& text) { send(text); }}, board);
  return *game_;
}

void ClientSession::makeSocket() {
  auto fresh = std::make_unique<TSock>();
  if (sock_) {
    fresh->setPortName(sock_->PortName());
    fresh->setHostName(sock_->HostName());
    sock_->OnInfo = nullptr;
    sock_->OnRead = nullptr;
    guarded([this] { sock_->Close(); });
    sock_.release()->deleteLater();
  }
  sock_ = std::move(fresh);
  sock_->NoDelay = true;  // requests are small and must not wait for an acknowledgement
  sock_->OnRead = [this](TSock*, int) { sockRead(); };
  sock_->OnInfo = [this](TSock*, TSocketInfo, const std::string& msg) { sockInfo(msg); };
}

void ClientSession::reconnect(int forMs) {
  reconnecting_ = true;
  gaveUp_ = false;
  reconnectForMs_ = forMs;
  reconnectClock_.start();
  systemLine("Reconnecting to the host...");
  connectAgain(0);
}

void ClientSession::connectAgain(int delayMs) {
  QTimer::singleShot(delayMs, this, [this] {
    if (!reconnecting_) return;
    if (reconnectClock_.elapsed() >= reconnectForMs_) {
      reconnecting_ = false;
      gaveUp_ = true;
      connectionLost();
      return;
    }
    // Nothing of the old connection is carried over.
    ended_ = false;
    hostGone_ = false;
    queue_.clear();
    framer_ = wire::Framer{};
    makeSocket();
    guarded([this] { sock_->Open(); });
  });
}

void ClientSession::connectTo(const std::string& host) {
  sock_->setHostName(host);
  sock_->Open();
}

void ClientSession::send(const std::string& text) { sock_->Send(wire::frame(text)); }

void ClientSession::systemLine(const std::string& text) {
  if (hooks_.systemLine) hooks_.systemLine(text);
}

// ---------------------------------------------------------------------------
// Reading and draining

void ClientSession::sockRead() {
  framed_.clear();
  if (!framer_.feed(sock_->Receive(), framed_)) {
    // A host that never ends its message is not a host we can follow.
    sock_->DropAsDisconnected();
  }
  for (auto& m : framed_) queue_.push_back(std::move(m));
  // While a handler runs (inside a message box's loop, say) the queue only
  // grows; the tick that ran it restarts the timer when it is done.
  if (!queue_.empty() && !timer1_.isActive() && !dispatching_ && !ended_) timer1_.start();
}

void ClientSession::sockInfo(const std::string& msg) {
  // A try that found no host: the next one a little later.
  if (reconnecting_ && msg.rfind("Error #", 0) == 0) {
    connectAgain(kReconnectRetryMs);
    return;
  }
  if (msg != "Socket Closed") return;
  if (reconnecting_) {
    // Closed before the host took us in: try again.
    connectAgain(kReconnectRetryMs);
    return;
  }
  hostGone_ = true;
  // What the host sent before it closed ("CMD_full", a last chat line) is
  // still queued: it is handled first, and the tick that drains the queue
  // reports the loss.
  if (queue_.empty() && !dispatching_) connectionLost();
}

void ClientSession::connectionLost() {
  if (ended_) return;
  ended_ = true;
  timer1_.stop();
  if (hooks_.connectionLost)
    hooks_.connectionLost();
  else if (hooks_.closeWindow)
    hooks_.closeWindow();
}

void ClientSession::endSession() {
  ended_ = true;
  timer1_.stop();
  queue_.clear();
  if (hooks_.closeWindow) hooks_.closeWindow();
}

void ClientSession::Timer1Timer() {
  // Stop first: a handler may open a nested event loop (a message box), and
  // the timer must not re-enter while it runs.
  timer1_.stop();
  QPointer<ClientSession> self(this);
  dispatching_ = true;
  guarded([this] { processsocktimer(); });
  if (!self) return;
  dispatching_ = false;
  if (ended_) return;
  if (!queue_.empty())
    timer1_.start();
  else if (hostGone_)
    connectionLost();
}

bool ClientSession::processsocktimer() {
  if (queue_.empty()) return false;
  std::string message = std::move(queue_.front());
  queue_.pop_front();
  auto split = wire::splitCommand(message);
  if (!split) return true;
  for (const Route& route : dispatchTable()) {
    if (route.command == split->command) {
      (this->*route.handler)(split->rest);
      break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Login, arrivals and departures

void ClientSession::sendloginfo(std::string_view fields) {
  // The slot number is the whole text: the greeting has no trailing "+", and
  // a field reader would find no field in it.
  auto slot = wire::parseInt(fields);
  if (!slot) return;
  state_.ownSlot = *slot;
  state_.loggedIn = true;
  reconnecting_ = false;  // the host took us in again
  send(wire::logininfo(state_.ownSlot, wire::kVersion, state_.ownName));
  if (hooks_.loggedIn) hooks_.loggedIn();
}

void ClientSession::newplayerinfo(std::string_view fields) {
  wire::FieldReader r(fields);
  r.beginList();
  while (r.moreInList()) {
    auto slot = r.number();
    std::string name(r.field());
    std::string_view watching = r.field();
    if (!slot) return;
    if (*slot == state_.ownSlot) {
      systemLine("You are Connected.");
      if (hooks_.loadinifile) hooks_.loadinifile();
    } else {
      systemLine(name + " is Connected.");
    }
    if (state_.isSeat(*slot)) {
      QLabel* label = seats_.nameLabel(*slot);
      label->setText(fromBytes(name));
      label->show();
      seats_.control("label_score", *slot)->show();
      if (watching == "1") seats_.control("image_eyes", *slot)->show();
    } else {
      if (hooks_.addSpectator) hooks_.addSpectator(std::to_string(*slot) + ": " + name);
      systemLine(*slot == state_.ownSlot ? std::string("You are spying.")
                                         : name + " is spying.");
    }
  }
  if (hooks_.playsounds) hooks_.playsounds("entered");
}

void ClientSession::playerdisconnected(std::string_view fields) {
  wire::FieldReader r(fields);
  auto slot = r.number();
  if (!slot) return;
  std::string name(r.rest());
  if (state_.isSeat(*slot)) {
    QLabel* label = seats_.nameLabel(*slot);
    QString shown = label->text();
    if (shown != SeatRows::kWaiting && shown != label->toolTip())
      systemLine(shown.toUtf8().toStdString() + " disconnected.");
    bool rezuTakesOver = *slot == 2 && state_.computerPlayers == "1";
    label->setText(rezuTakesOver ? SeatRows::defaultName(2) : SeatRows::kWaiting);
    seats_.control("image_eyes", *slot)->hide();
    return;
  }
  std::string entry = std::to_string(*slot) + ": " + name;
  if (hooks_.removeSpectator && hooks_.removeSpectator(entry)) systemLine(name + " has left.");
}

void ClientSession::havewrongversion(std::string_view fields) {
  systemLine(std::string(fields) + " has a different version of the game then you.");
}

void ClientSession::wrongversion(std::string_view) {
  systemLine("You have a differnt version of the game then the host.");
}

void ClientSession::full(std::string_view) {
  if (hooks_.messageBox) hooks_.messageBox(QStringLiteral("Game is full"));
  // The host closes a refused connection at once; that close needs no box
  // of its own.
  endSession();
}

}  // namespace quillax
