// How a connection ends, against the real host: the tenth player is told the
// match is full, and a player whom the host drops or who outlives the host is
// told the connection was lost; each hears it once, and then the window
// closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/seat_rows.h"
#include "client/session.h"
#include "host/tserver.h"
#include "support/pump.h"
#include "support/wire_client.h"

using namespace quillax;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;
using quillax::test::WireClient;

namespace {

// A client session that records what it would show and do, in order.
struct Client {
  ClientState state;
  SeatRows seats;
  std::vector<std::string> events;
  std::unique_ptr<ClientSession> session;

  Client(const std::string& name, int port) {
    state.ownName = name;
    ClientSession::Hooks h;
    h.messageBox = [this](const QString& t) { events.push_back("box:" + t.toStdString()); };
    h.closeWindow = [this] { events.push_back("close"); };
    h.connectionLost = [this] { events.push_back("lost"); };
    session = std::make_unique<ClientSession>(state, seats, std::move(h), std::to_string(port));
    session->connectTo("127.0.0.1");
  }
  bool loggedIn() { return pumpUntil([&] { return state.loggedIn; }); }
  // Waits for the first event, then a little longer for any that follow.
  void settle() {
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    pumpFor(100);
  }
};

class ConnectionEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<TServer>();
    host->listenOn("0");
    port = host->listeningPort();
  }
  std::unique_ptr<TServer> host;
  int port = 0;
};

TEST_F(ConnectionEnd, TheTenthPlayerSeesGameIsFullThenTheWindowCloses) {
  std::vector<std::unique_ptr<WireClient>> nine;
  for (int n = 1; n <= 9; ++n) {
    nine.push_back(std::make_unique<WireClient>(port));
    ASSERT_TRUE(pumpUntil([&] { return nine.back()->offeredSlot() == n; })) << n;
  }
  Client tenth("Tess", port);
  tenth.settle();
  EXPECT_EQ(tenth.events, (std::vector<std::string>{"box:Game is full", "close"}));
}

TEST_F(ConnectionEnd, ARemovedPlayerIsToldOnceThatTheConnectionWasLost) {
  Client ann("Ann", port);
  ASSERT_TRUE(ann.loggedIn());
  Client bob("Bob", port);
  ASSERT_TRUE(bob.loggedIn());
  ann.session->send(wire::kickhim(ann.state.ownSlot, bob.state.ownSlot));
  bob.settle();
  EXPECT_EQ(bob.events, (std::vector<std::string>{"lost"}));
  EXPECT_TRUE(ann.events.empty());
}

TEST_F(ConnectionEnd, EveryPlayerIsToldWhenTheHostGoesAway) {
  Client ann("Ann", port);
  ASSERT_TRUE(ann.loggedIn());
  Client bob("Bob", port);
  ASSERT_TRUE(bob.loggedIn());
  host.reset();
  ann.settle();
  bob.settle();
  EXPECT_EQ(ann.events, (std::vector<std::string>{"lost"}));
  EXPECT_EQ(bob.events, (std::vector<std::string>{"lost"}));
}

// A seated player's link drops mid-match; reconnecting takes it back to its
// own seat, though a lower slot is free by then.
TEST_F(ConnectionEnd, ADroppedPlayerReconnectsToItsOwnSeat) {
  Client ann("Ann", port);
  ASSERT_TRUE(ann.loggedIn());
  Client bob("Bob", port);
  ASSERT_TRUE(bob.loggedIn());
  Client cy("Cy", port);
  ASSERT_TRUE(cy.loggedIn());
  ann.session->send(wire::startgame("Ann", 60, true, false));
  ASSERT_TRUE(pumpUntil([&] { return host->state().matchRunning; }));
  ann.session->send(wire::kickhim(1, 2));  // Bob's seat 2 is free now
  bob.settle();
  host->slotTable()[3].connection->Close();  // Cy's link drops
  cy.settle();
  EXPECT_EQ(cy.events, (std::vector<std::string>{"lost"}));

  cy.session->reconnect(20000);
  ASSERT_TRUE(pumpUntil([&] { return host->slotTable()[3].name == "Cy"; }));
  EXPECT_EQ(cy.state.ownSlot, 3);
  EXPECT_FALSE(host->slotTable()[2].inUse);
  EXPECT_FALSE(cy.session->reconnecting());
  EXPECT_EQ(cy.events, (std::vector<std::string>{"lost"}));  // told nothing more
}

TEST_F(ConnectionEnd, ReconnectingGivesUpAfterItsTimeAndTellsTheLoss) {
  Client ann("Ann", port);
  ASSERT_TRUE(ann.loggedIn());
  host.reset();
  ann.settle();
  ann.session->reconnect(300);
  ASSERT_TRUE(pumpUntil([&] { return ann.events.size() == 2; }, 10000));
  EXPECT_EQ(ann.events, (std::vector<std::string>{"lost", "lost"}));
  EXPECT_TRUE(ann.session->gaveUpReconnecting());
}

}  // namespace
