// The client session against a stand-in host: login, arrivals, departures,
// the end of the connection, and the pace of the dispatch.
#include <gtest/gtest.h>

#include <QLabel>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "client/seat_rows.h"
#include "client/session.h"
#include "support/fake_host.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::FakeHost;
using quillax::test::pumpUntil;

namespace {

// One client session with every hook recorded.
struct Client {
  // Declared before `session`, like every hook target below, so each is built before the session
  // and outlives it; the hooks capture `this` and write into these members.
  ClientState state;
  SeatRows seats;
  std::vector<std::string> lines, sounds, events;
  std::vector<std::string> spectators;
  // GameIsFull sets this to send a further message and pump the event loop while the box is open,
  // so the test can check that nothing is dispatched from inside the box.
  std::function<void()> whileBoxIsOpen;  // stands in for a modal box's own loop
  std::unique_ptr<ClientSession> session;

  explicit Client(const std::string& port) {
    // Set before the session is built; the login reply that `Table` waits for carries this name.
    state.ownName = "Ann";
    ClientSession::Hooks h;
    h.systemLine = [this](const std::string& t) { lines.push_back(t); };
    h.playsounds = [this](const std::string& s) { sounds.push_back(s); };
    h.loadinifile = [this] { events.push_back("loadinifile"); };
    h.addSpectator = [this](const std::string& e) { spectators.push_back(e); };
    // Returns false when the entry is not listed; the Departures cases expect a "has left." line
    // only for a listed spectator.
    h.removeSpectator = [this](const std::string& e) {
      auto it = std::find(spectators.begin(), spectators.end(), e);
      if (it == spectators.end()) return false;
      spectators.erase(it);
      return true;
    };
    // Records the box text first, then runs the nested loop, so "box:" always comes before
    // anything the loop causes, such as "close".
    h.messageBox = [this](const QString& t) {
      events.push_back("box:" + t.toStdString());
      if (whileBoxIsOpen) whileBoxIsOpen();
    };
    h.closeWindow = [this] { events.push_back("close"); };
    // Port "0" (Departures) builds a session that never connects; those cases call the handlers
    // directly.
    session = std::make_unique<ClientSession>(state, seats, std::move(h), port);
  }
  QLabel* seat(const char* prefix, int n) { return seats.control(prefix, n); }
  // Runs the event loop until the queue is drained and the timer has stopped.
  bool drain() {
    // Both conditions are needed: the queue can be empty while the dispatch timer is still running
    // for one more tick.
    return pumpUntil([&] { return session->queue().empty() && !session->timerRunning(); });
  }
};

// A client connected to a stand-in host and logged in at `slot`.
struct Table {
  FakeHost host;
  Client client{host.port()};
  explicit Table(int slot) {
    client.session->connectTo("127.0.0.1");
    EXPECT_TRUE(host.waitForClients(1));
    // Slot 0 stops after the connection, for tests that check behaviour before login or the "full"
    // refusal.
    if (slot == 0) return;  // connected, not logged in
    // The login handshake: the host offers a slot, and the client must answer with that slot,
    // version "1.0.8" and its own name.
    host.send(0, {wire::sendlogininfo(slot)});
    EXPECT_TRUE(host.waitForMessage(wire::logininfo(slot, "1.0.8", "Ann")));
  }
  void receive(const std::vector<std::string>& texts) {
    // A marker the stand-in host sends last tells when everything arrived.
    std::size_t before = client.lines.size();
    host.send(0, texts);
    // Messages on one connection arrive and are dispatched in order, so when the marker's line
    // appears, every earlier text has been handled. With slot 6 the line reads "<end> has a
    // different version…", which is popped so that tests see only their own lines.
    host.send(0, {wire::havewrongversion("<end>")});
    EXPECT_TRUE(pumpUntil([&] {
      return client.lines.size() > before && client.lines.back().starts_with("<end>");
    }));
    client.lines.pop_back();
  }
};

TEST(ClientSession, LoginSendsSlotVersionAndNameAndSetsTheFlag) {
  Table t(3);
  EXPECT_EQ(t.client.state.ownSlot, 3);
  EXPECT_TRUE(t.client.state.loggedIn);
}

// TCP_NODELAY turns off Nagle's algorithm, so a short request is sent at once instead of waiting
// for the acknowledgement of earlier data.
TEST(ClientSession, RequestsLeaveWithoutWaitingForAnAcknowledgement) {
  Table t(0);
  int on = 0;
  socklen_t len = sizeof on;
  ASSERT_EQ(getsockopt(t.client.session->sock().Handle(), IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
  EXPECT_NE(on, 0);
}

// Slot 6 is above the four seats, so Ann arrives as a spectator: seats 1–4 stay hidden with
// "<Waiting>", and she is listed as "6: Ann".
TEST(ClientSession, OwnArrivalAsSpectatorThenPlayersAlreadyPresent) {
  Table t(6);
  t.receive({wire::newplayerinfo(6, "Ann")});
  EXPECT_EQ(t.client.lines, (std::vector<std::string>{"You are Connected.", "You are spying."}));
  EXPECT_EQ(t.client.events, (std::vector<std::string>{"loadinifile"}));
  EXPECT_EQ(t.client.spectators, (std::vector<std::string>{"6: Ann"}));
  for (int s = 1; s <= 4; ++s) {
    EXPECT_FALSE(t.client.seat("label_playername", s)->isVisibleTo(&t.client.seats)) << s;
    EXPECT_EQ(t.client.seat("label_playername", s)->text(), "<Waiting>");
  }

  t.client.lines.clear();
  // Each entry is slot, name and a flag; the test expects seat 1 (flag true) to show its eyes
  // image and seat 2 (flag false) not to. Slot 7 lands in the spectator list.
  t.receive({wire::existingplayers({{1, "Bob", true}, {2, "Cy", false}, {7, "Dee", false}})});
  EXPECT_EQ(t.client.lines, (std::vector<std::string>{"Bob is Connected.", "Cy is Connected.",
                                                      "Dee is Connected.", "Dee is spying."}));
  EXPECT_EQ(t.client.seat("label_playername", 1)->text(), "Bob");
  EXPECT_TRUE(t.client.seat("label_playername", 1)->isVisibleTo(&t.client.seats));
  EXPECT_TRUE(t.client.seat("label_score", 1)->isVisibleTo(&t.client.seats));
  EXPECT_TRUE(t.client.seat("image_eyes", 1)->isVisibleTo(&t.client.seats));
  EXPECT_FALSE(t.client.seat("image_eyes", 2)->isVisibleTo(&t.client.seats));
  EXPECT_EQ(t.client.spectators, (std::vector<std::string>{"6: Ann", "7: Dee"}));
  EXPECT_EQ(t.client.sounds, (std::vector<std::string>{"entered", "entered"}));
}

TEST(ClientSession, Departures) {
  struct Case {
    const char* what;
    int slot;
    const char* shown;      // the seat's label before (nullptr: a spectator)
    const char* computers;  // the match's computer-players flag
    const char* name;       // as the departure names the player
    std::vector<std::string> lines;
    const char* shownAfter;
    std::vector<std::string> spectatorsAfter;
  };
  // Only seat 2 is handed to "Rezu", and only while the computer-players flag is "1". Every other
  // seat falls back to "<Waiting>", except a computer already shown in seat 2. Computer players
  // and empty seats leave silently.
  const Case cases[] = {
      {"empty seat", 3, "<Waiting>", "1", "", {}, "<Waiting>", {"7: Dee"}},
      {"seat 2's computer player", 2, "Rezu", "1", "Rezu", {}, "Rezu", {"7: Dee"}},
      {"seat 4's computer player", 4, "Kling", "0", "Kling", {}, "<Waiting>", {"7: Dee"}},
      {"human in seat 2, computers on", 2, "Cy", "1", "Cy", {"Cy disconnected."}, "Rezu",
       {"7: Dee"}},
      {"human in seat 2, computers off", 2, "Cy", "0", "Cy", {"Cy disconnected."}, "<Waiting>",
       {"7: Dee"}},
      {"human in seat 3", 3, "Bob", "1", "Bob", {"Bob disconnected."}, "<Waiting>", {"7: Dee"}},
      {"listed spectator", 7, nullptr, "1", "Dee", {"Dee has left."}, nullptr, {}},
      {"unlisted spectator", 8, nullptr, "1", "Eve", {}, nullptr, {"7: Dee"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Client client("0");
    client.state.computerPlayers = c.computers;
    client.spectators = {"7: Dee"};
    if (c.shown) {
      client.seat("label_playername", c.slot)->setText(c.shown);
      client.seat("image_eyes", c.slot)->show();
    }
    // The argument is the message body after the command word: slot, then name, joined by "+".
    client.session->playerdisconnected(std::to_string(c.slot) + "+" + c.name);
    EXPECT_EQ(client.lines, c.lines);
    if (c.shown) {
      EXPECT_EQ(client.seat("label_playername", c.slot)->text(), c.shownAfter);
      EXPECT_FALSE(client.seat("image_eyes", c.slot)->isVisibleTo(&client.seats));
    }
    EXPECT_EQ(client.spectators, c.spectatorsAfter);
  }
}

TEST(ClientSession, AMatchWithComputerPlayersHandsALeftSeatTwoToRezu) {
  Table t(1);
  // The third startgame argument turns computer players on, so Cy's seat 2 passes to Rezu and the
  // seat's score label is kept.
  t.receive({wire::newplayerinfo(1, "Ann"), wire::newplayerinfo(2, "Cy"),
             wire::startgame("Ann", 60, true, false), wire::playerdisconnected(2, "Cy")});
  EXPECT_EQ(t.client.lines.back(), "Cy disconnected.");
  EXPECT_EQ(t.client.seat("label_playername", 2)->text(), "Rezu");
  EXPECT_EQ(t.client.seat("label_score", 2)->text(), "0");  // the score stays
}

TEST(ClientSession, VersionMismatchLines) {
  Table t(1);
  // The exact line texts are part of what is checked, wording included.
  t.receive({wire::havewrongversion("Bob"), wire::wrongversion()});
  EXPECT_EQ(t.client.lines,
            (std::vector<std::string>{"Bob has a different version of the game then you.",
                                      "You have a differnt version of the game then the host."}));
}

TEST(ClientSession, GameIsFullShowsTheBoxThenClosesAndNothingElseIsDispatched) {
  Table t(0);
  // 99 is a sentinel: if the box callback never runs, the check against 0 below fails.
  std::size_t linesDuringBox = 99;
  t.client.whileBoxIsOpen = [&] {
    t.host.send(0, {wire::wrongversion()});
    quillax::test::pumpFor(150);
    linesDuringBox = t.client.lines.size();
  };
  // The wrongversion sent after "full" must also produce no line, both while the box is open and
  // after it closes.
  t.host.send(0, {wire::full(), wire::wrongversion()});
  ASSERT_TRUE(pumpUntil([&] { return !t.client.events.empty(); }));
  quillax::test::pumpFor(150);
  EXPECT_EQ(linesDuringBox, 0u);
  EXPECT_TRUE(t.client.lines.empty());  // the window is closing
  EXPECT_EQ(t.client.events, (std::vector<std::string>{"box:Game is full", "close"}));
}

TEST(ClientSession, TheHostClosingTheConnectionClosesTheWindowOtherReportsDoNot) {
  Table t(1);
  // Only the host dropping the connection closes the window; these reports, passed in by hand,
  // must not.
  t.client.session->sockInfo("Socket Closed ");
  t.client.session->sockInfo("Non-Blocking Incoming Data");
  EXPECT_TRUE(t.client.events.empty());
  t.host.dropClient(0);
  ASSERT_TRUE(pumpUntil([&] { return !t.client.events.empty(); }));
  EXPECT_EQ(t.client.events, (std::vector<std::string>{"close"}));
}

TEST(ClientSession, FramingAcrossReadsAndDroppedMessages) {
  Table t(1);
  // One read with two messages and the start of a third; the rest later.
  t.host.sendRaw(0, wire::frame("CMD_wrongversion+") + wire::frame("CMD_finishround") +
                        "CMD_havewrongv");
  ASSERT_TRUE(t.client.drain());
  ASSERT_TRUE(pumpUntil([&] { return !t.client.lines.empty(); }));
  ASSERT_TRUE(t.client.drain());
  EXPECT_EQ(t.client.lines.size(), 1u);  // "CMD_finishround" has no "+": dropped
  // Completes the third message's frame, which is dispatched as one havewrongversion.
  t.host.sendRaw(0, "ersion+Bob\xFF");
  ASSERT_TRUE(pumpUntil([&] { return t.client.lines.size() == 2; }));
  EXPECT_EQ(t.client.lines[1], "Bob has a different version of the game then you.");
  // Unknown words, empty command words and unparsable fields are dropped;
  // the queue keeps draining.
  t.receive({"+x", "CMD_nosuch+1", "CMD_newplayerinfo+x+Bob+0", "CMD_playerdisconnected+y+Bob",
             wire::wrongversion()});
  EXPECT_EQ(t.client.lines.size(), 3u);
}

TEST(ClientSession, OneMessagePerTickAndNoTimerWhileIdle) {
  Table t(1);
  EXPECT_TRUE(t.client.drain());
  EXPECT_FALSE(t.client.session->timerRunning());  // nothing waits: no wake-ups

  // Three messages in one read are queued at once and dispatched one per tick.
  t.client.session->sock().OnRead = nullptr;
  t.host.send(0, {wire::wrongversion(), wire::wrongversion(), wire::wrongversion()});
  ASSERT_TRUE(pumpUntil([&] { return t.client.session->sock().BufferedBytes() > 0; }));
  t.client.session->sockRead();
  EXPECT_EQ(t.client.session->queue().size(), 3u);
  EXPECT_TRUE(t.client.session->timerRunning());
  // Each tick dispatches exactly one queued message. For example, 3 queued messages become 2, then
  // 1, then 0, and the timer stops after the last one.
  for (std::size_t left : {2u, 1u, 0u}) {
    t.client.session->Timer1Timer();
    EXPECT_EQ(t.client.session->queue().size(), left);
  }
  EXPECT_EQ(t.client.lines.size(), 3u);
  EXPECT_FALSE(t.client.session->timerRunning());
}

}  // namespace
