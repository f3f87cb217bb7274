#pragma once
// Boards of the game (seat rows, rack, cards, results) on plain widgets,
// each logged in to a real in-process host whose clocks are ticked by hand.
// The boards' own clocks (turntime, the cup) are manual too.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/clock_cards.h"
#include "client/game_board.h"
#include "client/rack.h"
#include "client/seat_rows.h"
#include "client/session.h"
#include "host/tserver.h"
#include "support/pump.h"

namespace quillax::test {

class OpenServer : public TServer {
 public:
  using TServer::slots_;
  using TServer::state_;
};

struct Player {
  ClientState state;
  QWidget board;
  SeatRows* seats = nullptr;
  std::vector<std::string> sounds, lines, chats, tally;
  std::unique_ptr<ClientSession> session;

  // port 0: a board with no host at all; messages are handed in by receive().
  Player(const std::string& name, int port) {
    board.setFixedSize(764, 526);
    seats = new SeatRows(&board);
    state.ownName = name;
    ClientSession::Hooks h;
    h.systemLine = [this](const std::string& t) { lines.push_back(t); };
    h.playsounds = [this](const std::string& s) { sounds.push_back(s); };
    h.chatrecieved = [this](std::string_view f) { chats.emplace_back(f); };
    h.addgame = [this](const std::string& w) { tally.push_back(w); };
    session = std::make_unique<ClientSession>(state, *seats, std::move(h), std::to_string(port));
    session->attachBoard(&board);
    game().setManualClocks(true);
    board.show();
    if (port != 0) session->connectTo("127.0.0.1");
  }
  ~Player() { session.reset(); }

  GameBoard& game() { return *session->game(); }
  Rack& rack() { return game().rack(); }
  ClockCards& cards() { return game().cards(); }
  template <class T = QLabel>
  T* w(const QString& name) {
    T* found = board.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  QString text(const QString& name) { return w(name)->text(); }
  bool shown(const QString& name) { return w<QWidget>(name)->isVisibleTo(&board); }
  // Dispatches one host message as if it had come off the queue.
  void receive(const std::string& message) {
    auto split = wire::splitCommand(message);
    ASSERT_TRUE(split.has_value()) << message;
    for (const auto& route : ClientSession::dispatchTable())
      if (route.command == split->command) (session.get()->*route.handler)(split->rest);
  }
  void tickClock(int n = 1) {
    for (int i = 0; i < n; ++i) cards().turntimeTimer();
  }
};

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setManualClocks(true);
    server.setRandomSeed(7);
    server.listenOn("0");
  }

  Player& join(const std::string& name) {
    players.push_back(std::make_unique<Player>(name, server.listeningPort()));
    Player& p = *players.back();
    EXPECT_TRUE(pumpUntil([&] { return server.queuedMessages() > 0; }));  // the login
    sync(p);
    return p;
  }

  // Returns once the host has carried out everything `p` sent and `p` has
  // dispatched everything the host sent it before.
  void sync(Player& p) {
    std::string mark = "~sync#" + std::to_string(++syncs_);
    p.session->send(wire::chat(p.state.ownSlot, mark));
    ASSERT_TRUE(pumpUntil([&] {
      while (server.queuedMessages() > 0) server.socktimerTimer();
      return !p.chats.empty() && p.chats.back().ends_with(mark);
    }));
    p.chats.pop_back();
  }
  void syncAll() {
    for (auto& p : players) sync(*p);
  }

  void start(Player& host, int seconds, bool bots, bool simultaneous) {
    host.session->send(wire::startgame(host.state.ownName, seconds, bots, simultaneous));
    syncAll();
  }

  // Runs the host's clock and every board's into the turn of `seat`.
  void untilTurn(int seat) {
    for (int i = 0; i < 300; ++i) {
      bool hostReady = server.state().timerPhase == kPhaseTurn && server.state().currentPlayer == seat;
      bool boardsReady = true;
      for (auto& p : players) boardsReady &= p->state.activeSeat == seat;
      if (hostReady && boardsReady) return;
      if (!hostReady) server.timer1Timer();
      syncAll();
      for (auto& p : players)
        if (p->state.activeSeat != seat) p->tickClock();
    }
    FAIL() << "the turn of seat " << seat << " never came";
  }

  // The letters of the next roll, as a word of ten letters.
  void nextRoll(const char* letters, int throwNumber = 1) {
    auto& row = server.state_.letterTable[static_cast<std::size_t>(throwNumber - 1)];
    for (std::size_t d = 0; d < row.size(); ++d) row[d] = letters[d] - 'a' + 1;
  }

  OpenServer server;
  std::vector<std::unique_ptr<Player>> players;

 private:
  int syncs_ = 0;
};

}  // namespace quillax::test
