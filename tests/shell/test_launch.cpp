// Start-up: the launch modes, hosting and joining, the start request, the
// window's end, and the single-instance guard, in process, with two real
// copies of the game, and with the game joining the dedicated host.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <unistd.h>

#include "client/seat_rows.h"
#include "client/session.h"
#include "net/app_error.h"
#include "net/version.h"
#include "shell/about_window.h"
#include "shell/chat_pane.h"
#include "shell/download_window.h"
#include "shell/game_start.h"
#include "shell/instance_guard.h"
#include "shell/launch.h"
#include "shell/main_window.h"
#include "ui/link_label.h"
#include "shell/small_windows.h"
#include "shell/spy_list.h"
#include "host/tserver.h"
#include "support/fake_host.h"
#include "support/host_process.h"
#include "support/pump.h"
#include "support/wire_client.h"
#include "ui/chat_view.h"

using namespace quillax;
using quillax::test::DedicatedHost;
using quillax::test::FakeHost;
using quillax::test::WireClient;
using quillax::test::freeLoopbackPort;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;

namespace {

// A main window started with `params`, its host port `port`, a stand-in
// lobby, and message boxes and errors recorded instead of shown.
struct Game {
  FakeHost lobby;
  // Text of each message box the window asked for, in order; no real box is shown.
  std::vector<QString> boxes;
  // Each Yes/No question asked, in order; each one is answered with `answer` as it stands at that
  // moment.
  std::vector<QString> questions;
  bool answer = false;  // to every Yes/No question
  std::vector<QString> offers;  // "text / action" of every box offering an action
  // Returned from every offer, so true accepts the offered action, as in the Reconnect test.
  bool takeOffer = false;
  // Messages that reached the app error handler while this Game was alive.
  std::vector<std::string> errors;
  // The handler that was installed before this Game; the destructor puts it back.
  AppErrorHandler previous;
  std::unique_ptr<Tchat> window;

  // The recording handler is installed before the window is built, so errors raised while the
  // window starts are kept too. The options swap every box, question, URL and offer for a
  // recorder, and fix the network interfaces so the hosting hint is predictable.
  Game(QStringList params, std::string port) {
    previous = setAppErrorHandler([this](const std::string& m) { errors.push_back(m); });
    TchatOptions o;
    o.params = std::move(params);
    o.port = std::move(port);
    o.lobbyPort = lobby.port();
    o.messageBox = [this](const QString& t) { boxes.push_back(t); };
    o.confirm = [this](const QString& q) {
      questions.push_back(q);
      return answer;
    };
    // Opens nothing and reports success.
    o.openUrl = [](const QUrl&) { return true; };
    o.offer = [this](const QString& text, const QString& action) {
      offers.push_back(text + " / " + action);
      return takeOffer;
    };
    o.interfaces = [] { return std::vector<std::string>{"127.0.0.1", "192.0.2.7", "fe80::2", "2001:db8::7"}; };
    window = std::make_unique<Tchat>(std::move(o));
  }
  ~Game() {
    // The window goes first, while the handler that writes into this Game is still installed; only
    // then does the earlier handler come back.
    window.reset();
    setAppErrorHandler(previous);
  }
  // The whole chat as plain text, every line included, read from the view's document.
  QString chat() const { return window->chat().view()->document()->toPlainText(); }
  // Pumps events until `line` appears anywhere in the chat; returns false if pumpUntil gives up
  // first.
  bool waitChat(const QString& line) { return pumpUntil([&] { return chat().contains(line); }); }
  // The board's start button; the game-start window has its own button_start.
  QPushButton* startButton() const {
    return window->findChild<QWidget*>("panel_board")->findChild<QPushButton*>("button_start");
  }
  // The menu action named StartGame1; the tests check whether it is enabled, alongside the board
  // button.
  QAction* startItem() const { return window->findChild<QAction*>("StartGame1"); }
};

// Only the third argument picks the mode, and only an exact lower-case "true" hosts: "True" joins,
// and so does "false" followed by an extra "true". An empty list gives a solo game as "You" on
// 127.0.0.1. Fewer than three arguments give Incomplete, with an empty name and address. Each "+"
// in a name becomes "_", so "A+B+" is read as "A_B_".
TEST(Launch, ModeFromTheCommandLine) {
  struct Case {
    QStringList params;
    LaunchMode mode;
    std::string name, host;
  };
  const Case cases[] = {
      {{}, LaunchMode::Solo, "You", "127.0.0.1"},
      {{"Ann", "127.0.0.2", "true"}, LaunchMode::Hosted, "Ann", "127.0.0.2"},
      {{"Ann", "127.0.0.2", "True"}, LaunchMode::Joined, "Ann", "127.0.0.2"},
      {{"Ann", "127.0.0.2", "false", "true"}, LaunchMode::Joined, "Ann", "127.0.0.2"},
      {{"A+B+", "127.0.0.2", "true"}, LaunchMode::Hosted, "A_B_", "127.0.0.2"},
      {{"Ann", "127.0.0.2"}, LaunchMode::Incomplete, "", ""},
      {{"Ann"}, LaunchMode::Incomplete, "", ""},
  };
  for (const Case& c : cases) {
    Launch l = readLaunch(c.params);
    // The parameters are streamed with the failure so the failing case can be told apart.
    EXPECT_EQ(l.mode, c.mode) << c.params.join(' ').toStdString();
    EXPECT_EQ(l.ownName, c.name);
    EXPECT_EQ(l.hostAddress, c.host);
  }
}

// Only a single argument, spelled exactly and with its case, asks for a text. "--Version" asks for
// nothing, and a first argument of "--version" with more after it is read as a player's name.
TEST(Launch, ALoneHelpOrVersionAsksForATextAndNothingElse) {
  const std::pair<QStringList, InfoRequest> cases[] = {
      {{"--help"}, InfoRequest::Help},
      {{"-h"}, InfoRequest::Help},
      {{"--version"}, InfoRequest::Version},
      {{}, InfoRequest::None},
      {{"--Version"}, InfoRequest::None},
      // A launch keeps its meaning whatever the player is called.
      {{"--version", "127.0.0.1", "true"}, InfoRequest::None},
      {{"--help", "127.0.0.1"}, InfoRequest::None},
  };
  for (const auto& [params, request] : cases)
    EXPECT_EQ(readInfoRequest(params), request) << params.join(' ').toStdString();
  // The same arguments that ask for no text host a game, with "--version" as the name.
  EXPECT_EQ(readLaunch({"--version", "127.0.0.1", "true"}).mode, LaunchMode::Hosted);
}

// Each block is its own scope, so its Game and hosts are destroyed, and their ports released,
// before the next block starts.
TEST(Launch, HostedJoinedAndIncompleteLaunches) {
  {
    SCOPED_TRACE("Ann 127.0.0.2 true: hosts, and connects to 127.0.0.1 all the same");
    // The window listens itself in hosted mode, so it is handed a free port rather than a
    // FakeHost's port.
    Game g({"Ann", "127.0.0.2", "true"}, freeLoopbackPort());
    g.window->show();
    ASSERT_TRUE(g.waitChat("You are Connected.")) << g.chat().toStdString();
    EXPECT_TRUE(g.chat().startsWith(" Loading Multi-player Game.. Please Wait."));
    EXPECT_EQ(g.window->session().sock().HostName(), "127.0.0.1");
    EXPECT_EQ(g.window->state().hostAddress, "127.0.0.2");
    EXPECT_TRUE(g.window->state().hosting);
    EXPECT_EQ(g.window->seats().nameLabel(1)->text(), "Ann");
    EXPECT_TRUE(g.startButton()->isVisible());
    EXPECT_TRUE(g.startItem()->isEnabled());
    EXPECT_TRUE(g.lobby.waitForClients(1));
    // Told what friends should type to join (the part up to the colon is
    // set in bold, as chat lines are).
    const int port = static_cast<TServer&>(g.window->server()).listeningPort();
    EXPECT_TRUE(g.chat().contains(QStringLiteral("Hosting on port %1. Others can join with:  quillax NAME "
                                                 "192.0.2.7 false, or quillax NAME 2001:db8::7 false")
                                      .arg(port)))
        << g.chat().toStdString();
  }
  {
    SCOPED_TRACE("Ann 127.0.0.2 True: joins 127.0.0.2");
    FakeHost host;
    // "True" is not the exact "true", so this copy joins the host at the address given, on the
    // FakeHost's port.
    Game g({"Ann", "127.0.0.2", "True"}, host.port());
    g.window->show();
    ASSERT_TRUE(host.waitForClients(1));
    EXPECT_EQ(g.window->session().sock().HostName(), "127.0.0.2");
    EXPECT_FALSE(g.window->state().hosting);
    EXPECT_FALSE(g.startButton()->isVisible());
    EXPECT_FALSE(g.startItem()->isEnabled());
    EXPECT_TRUE(g.lobby.waitForClients(1));
  }
  {
    SCOPED_TRACE("Ann ::1 false: joins over IPv6");
    FakeHost host;
    Game g({"Ann", "::1", "false"}, host.port());
    g.window->show();
    ASSERT_TRUE(host.waitForClients(1));
    // The FakeHost sees its client's address as ::1.
    EXPECT_EQ(host.client(0).HostName(), "::1");  // arrived over IPv6
    EXPECT_FALSE(g.window->state().hosting);
    EXPECT_TRUE(g.errors.empty());
  }
  {
    SCOPED_TRACE("Ann 127.0.0.2: no connection at all");
    FakeHost host;
    // With two arguments the launch is Incomplete.
    Game g({"Ann", "127.0.0.2"}, host.port());
    g.window->show();
    // 200 ms gives any connection attempt time to show up before nothing is asserted.
    pumpFor(200);
    // Only the loading line, with a trailing blank, appears; no name follows it.
    EXPECT_EQ(g.chat(), " Loading Multi-player Game.. Please Wait. ");  // no name part
    // A handle of -1 means no socket was opened.
    EXPECT_EQ(g.window->session().sock().Handle(), -1);
    EXPECT_EQ(g.window->lobbyLink(), nullptr);
    EXPECT_EQ(host.clientCount(), 0u);
    EXPECT_EQ(g.lobby.clientCount(), 0u);
  }
}

// With no arguments the game hosts for itself and seats the player as "You" in slot 1. It shows
// the download window, makes no lobby connection and prints no join hint.
TEST(Launch, SoloGameHostsAndSeatsYouAtItsOwnTable) {
  Game g({}, freeLoopbackPort());
  g.window->show();
  EXPECT_TRUE(g.chat().startsWith(" Loading Solo Game..Please wait."));
  ASSERT_TRUE(g.waitChat("You are Connected.")) << g.chat().toStdString();
  EXPECT_EQ(g.window->state().ownName, "You");
  EXPECT_EQ(g.window->state().ownSlot, 1);
  EXPECT_EQ(g.window->seats().nameLabel(1)->text(), "You");
  EXPECT_TRUE(g.window->download().isVisible());
  EXPECT_EQ(g.window->lobbyLink(), nullptr);
  // Waiting first gives a late lobby connection time to show up before the count is taken.
  pumpFor(100);
  EXPECT_EQ(g.lobby.clientCount(), 0u);
  EXPECT_FALSE(g.chat().contains("Others can join"));  // nobody else plays a solo game

  // A typed line goes round through the own host and comes back named.
  QLineEdit* edit = g.window->chat().edit();
  // The edit starts with a prompt that the first typed key clears, so the text afterwards is
  // exactly "hello".
  QTest::keyClicks(edit, "hello");
  EXPECT_EQ(edit->text(), "hello");  // the first key cleared the prompt
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "");
  // The line goes through the window's own host and comes back prefixed with the name.
  EXPECT_TRUE(g.waitChat("You chats:  hello")) << g.chat().toStdString();
  EXPECT_TRUE(g.errors.empty());
}

// The FakeHost already holds the port, so hosting cannot bind. The error arrives once through the
// handler, and the window does not fall back to connecting anywhere.
TEST(Launch, TakenHostPortIsReportedAndNothingConnects) {
  FakeHost squatter;
  Game g({"Ann", "127.0.0.1", "true"}, squatter.port());
  g.window->show();
  EXPECT_EQ(g.errors, (std::vector<std::string>{"Listen - Error Binding Socket"}));
  EXPECT_EQ(g.window->session().sock().Handle(), -1);
  // The wait gives any stray connection attempt time to reach the squatter before the count is
  // checked.
  pumpFor(100);
  EXPECT_EQ(squatter.clientCount(), 0u);
}

// A joined client on a stand-in host, logged in at `slot`.
struct Joined {
  // `host` is declared before `game` because game's initializer reads host.port(). It is also
  // destroyed after the game.
  FakeHost host;
  Game game{{"Ann", "127.0.0.1", "false"}, host.port()};
  explicit Joined(int slot) {
    game.window->show();
    EXPECT_TRUE(host.waitForClients(1));
    // Slot 0 leaves the client connected but not logged in, which the start and "Game is full"
    // tests need.
    if (slot == 0) return;
    // The login info assigns the slot and the new-player info announces Ann there. Both must
    // arrive before "You are Connected." appears.
    host.send(0, {wire::sendlogininfo(slot), wire::newplayerinfo(slot, "Ann")});
    EXPECT_TRUE(game.waitChat("You are Connected."));
  }
};

// The request reads CMD_startgame+name+seconds+first box+second box+. Fresh preferences give 60, 1
// and 0.
TEST(Launch, StartRequestCarriesNameSecondsAndTheTwoBoxes) {
  Joined j(0);
  // Before any login info, a start only shows a box.
  j.game.window->button_startClick();
  EXPECT_EQ(j.game.boxes, (std::vector<QString>{"You are not connected"}));
  // Login info alone is enough to set loggedIn; no new-player line is needed.
  j.host.send(0, {wire::sendlogininfo(1)});
  ASSERT_TRUE(pumpUntil([&] { return j.game.window->state().loggedIn; }));
  j.game.window->button_startClick();
  Tgamestart& start = j.game.window->gamestart();
  EXPECT_TRUE(start.isVisible());
  start.findChild<QPushButton*>("button_start")->click();
  EXPECT_TRUE(j.host.waitForMessage("CMD_startgame+Ann+60+1+0+"));
  EXPECT_FALSE(start.isVisible());

  // Turn seconds are held to 45..120 in steps of 5; the boxes toggle.
  start.creationTime()->setValue(200);
  start.changebox("image_bot", 0);
  start.changebox("image_allplay", 1);
  start.button_startClick();
  EXPECT_TRUE(j.host.waitForMessage("CMD_startgame+Ann+120+0+1+"));
  // Without a running match, a start asks nothing.
  EXPECT_TRUE(j.game.questions.empty());  // no match ran yet

  // In a running match a new start, which wipes every score, asks first.
  j.host.send(0, {wire::startgame("Ann", 120, false, true)});
  ASSERT_TRUE(j.game.waitChat("has started a game."));
  start.creationTime()->setValue(45);
  start.button_startClick();
  // The answer is still false, so this start is refused and nothing is sent.
  ASSERT_EQ(j.game.questions.size(), 1u);
  EXPECT_EQ(j.game.questions[0],
            "A match is running. Start a new one? Everyone's scores go back to 0.");
  j.game.answer = true;
  start.button_startClick();
  EXPECT_TRUE(j.host.waitForMessage("CMD_startgame+Ann+45+0+1+"));
  // Exactly one request with 45 seconds reached the host, so the refused start sent nothing.
  EXPECT_EQ(std::count(j.host.received().begin(), j.host.received().end(),
                       std::string("CMD_startgame+Ann+45+0+1+")),
            1)
      << "the No sent nothing";
}

// A "+" in the name would shift the start request's fields; the game sends
// its name as the host admits it.
TEST(Launch, ANameWithAPlusGoesOutAsAdmitted) {
  FakeHost host;
  Game g({"A+B", "127.0.0.1", "false"}, host.port());
  g.window->show();
  ASSERT_TRUE(host.waitForClients(1));
  host.send(0, {wire::sendlogininfo(1)});
  // The login reply carries the slot, the wire version and the name with "+" turned into "_".
  EXPECT_TRUE(host.waitForMessage(wire::logininfo(1, wire::kVersion, "A_B")));
  host.send(0, {wire::newplayerinfo(1, "A_B")});
  ASSERT_TRUE(g.waitChat("You are Connected."));
  g.window->button_startClick();
  g.window->gamestart().button_startClick();
  // The wait ends as soon as the latest message from the client is any start request.
  ASSERT_TRUE(pumpUntil([&] { return host.received().back().starts_with("CMD_startgame+"); }))
      << host.received().back();
  EXPECT_TRUE(host.received().back().starts_with("CMD_startgame+A_B+")) << host.received().back();
}

// Slot 6 is a watcher's slot: the chat reports spying, and the spy list shows "slot: name".
TEST(Launch, SpectatorSeesItselfSpyingAndListed) {
  Joined j(6);
  EXPECT_TRUE(j.game.waitChat("You are spying."));
  QListWidget* list = j.game.window->spylist().list();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "6: Ann");
}

TEST(Launch, GameIsFullAndALostConnectionAreToldThenTheWindowCloses) {
  {
    Joined j(0);
    // Ann is not logged in yet; "full" is shown as a box, and then the window hides.
    j.host.send(0, {wire::full()});
    ASSERT_TRUE(pumpUntil([&] { return !j.game.window->isVisible(); }));
    EXPECT_EQ(j.game.boxes, (std::vector<QString>{"Game is full"}));
  }
  {
    Joined j(1);
    // The closed signal must fire exactly once when the window ends.
    QSignalSpy closed(j.game.window.get(), &Tchat::closed);
    // The host drops the client while no match is running, so this is a plain box, not an offer.
    j.host.dropClient(0);
    ASSERT_TRUE(pumpUntil([&] { return !j.game.window->isVisible(); }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(j.game.boxes, (std::vector<QString>{"The connection to the host was lost."}));
  }
}

// A player whose link drops in a running match is offered "Reconnect"; it
// takes the player back to the seat the host kept, in the same window.
TEST(Launch, ALostConnectionInARunningMatchOffersReconnectAndTheSeatComesBack) {
  // A real host in this process; port "0" lets the system choose a port, which is read back with
  // listeningPort.
  TServer host;
  host.listenOn("0");
  // Ann takes slot 1 through a bare wire client, so Bob lands in slot 2.
  test::WireClient ann(host.listeningPort());
  ASSERT_TRUE(pumpUntil([&] { return ann.offeredSlot() == 1; }));
  ann.send(wire::logininfo(1, wire::kVersion, "Ann"));
  Game g({"Bob", "127.0.0.1", "false"}, std::to_string(host.listeningPort()));
  g.takeOffer = true;
  g.window->show();
  ASSERT_TRUE(pumpUntil([&] { return host.slotTable()[2].name == "Bob"; }));
  ann.send(wire::startgame("Ann", 60, false, false));
  ASSERT_TRUE(pumpUntil([&] { return g.window->state().matchRunning; }));

  // The host closes Bob's link from its side while the match runs.
  host.slotTable()[2].connection->Close();
  ASSERT_TRUE(pumpUntil([&] { return !g.offers.empty(); }));
  // Each offer is recorded as "text / action"; takeOffer is true, so Reconnect is accepted.
  EXPECT_EQ(g.offers, (std::vector<QString>{"The connection to the host was lost. / Reconnect"}));
  // The host sees Bob in slot 2 again; the reconnect may take up to 10 s.
  ASSERT_TRUE(pumpUntil([&] { return host.slotTable()[2].name == "Bob"; }, 10000));
  ASSERT_TRUE(g.waitChat("Reconnecting to the host..."));
  EXPECT_TRUE(g.window->isVisible());
  EXPECT_EQ(g.window->state().ownSlot, 2);
  EXPECT_TRUE(g.boxes.empty());
  // Ann is told Bob is back in slot 2.
  EXPECT_TRUE(ann.waitFor("CMD_newplayerinfo+2+Bob+0"));
}

// Work area 1280x1000. A width of 1300 does not fit and is saved as 1300-15 = 1285, one step only,
// still wider than the area. A fitting height of 600 is kept. Height 1100 becomes 1085 by the same
// rule, and a rectangle that fits is returned unchanged.
TEST(Launch, PlacementShrinksOneStepWhenItNoLongerFits) {
  const QRect work(0, 0, 1280, 1000);
  EXPECT_EQ(placementToSave(QRect(10, 20, 1300, 600), work), QRect(10, 20, 1285, 600));
  EXPECT_EQ(placementToSave(QRect(10, 20, 1300, 1100), work), QRect(10, 20, 1285, 1085));
  EXPECT_EQ(placementToSave(QRect(3, 3, 776, 574), work), QRect(3, 3, 776, 574));
}

TEST(Launch, WindowKeepsItsBoardSizeAndResetsItsPlace) {
  Game g({"Ann"}, freeLoopbackPort());
  g.window->show();
  // The window is asked for less than the board needs, and the pump lets the layout settle. The
  // central widget still keeps at least 768x530.
  g.window->resize(200, 100);
  pumpFor(50);
  EXPECT_GE(g.window->centralWidget()->width(), 768);
  EXPECT_GE(g.window->centralWidget()->height(), 530);
  g.window->move(400, 300);
  // The reset puts the window at (3, 3), the same top and left that the preferences default to.
  g.window->ResetScreenLocation1Click();
  EXPECT_EQ(g.window->pos(), QPoint(3, 3));
}

TEST(Launch, WindowsInTheirOrderAndTheMenuItemsThatShowThem) {
  Game g({"Ann"}, freeLoopbackPort());
  // The captions are taken in child order, after the main title. "Quillax " and "Quillax - Phrase
  // Buttons " end with a blank.
  QStringList captions{g.window->windowTitle()};
  for (QObject* child : g.window->children())
    if (auto* w = qobject_cast<QDialog*>(child)) captions << w->windowTitle();
  EXPECT_EQ(captions, (QStringList{"Quillax ", "Quillax - About", "Quillax - Spys",
                                   "Quillax - Help File", "Quillax - Game Start",
                                   "Quillax - Phrase Buttons ", "Download The Velmar Lobby",
                                   "Quillax - Tally List", "Quillax! - Key Settings"}));
  EXPECT_EQ(g.window->server().objectName(), "Server");

  // Each menu action, and the one dialog caption it must bring up.
  const std::pair<const char*, const char*> items[] = {
      {"About1", "Quillax - About"},         {"Content1", "Quillax - Help File"},
      {"SpyList1", "Quillax - Spys"},        {"PrhaseList1", "Quillax - Phrase Buttons "},
      {"ViewTally1", "Quillax - Tally List"}, {"SetKeyOptions1", "Quillax! - Key Settings"}};
  // Each item must show exactly its own dialog. All dialogs are hidden again, so the next item's
  // check starts from none shown.
  for (const auto& [item, caption] : items) {
    g.window->findChild<QAction*>(item)->trigger();
    QStringList shown;
    for (QObject* child : g.window->children())
      if (auto* w = qobject_cast<QDialog*>(child); w && w->isVisible()) shown << w->windowTitle();
    EXPECT_EQ(shown, QStringList{caption}) << item;
    for (QObject* child : g.window->children())
      if (auto* w = qobject_cast<QDialog*>(child)) w->hide();
  }
}

// quillax-host in its own process, and this game joining it first: slot 1
// runs the match from the game as the hosting copy would.
TEST(DedicatedHost, TheGameInSlotOneStartsTheMatchAndRemovesPlayers) {
  // The host binary runs as a separate process; start() returns 0 when no port is obtained, and
  // the log explains why.
  DedicatedHost hostd(QStringLiteral(QUILLAX_HOST_BINARY));
  int port = hostd.start();
  ASSERT_NE(port, 0) << hostd.log.toStdString();
  Game g({"Ann", "127.0.0.1", "false"}, std::to_string(port));
  g.window->show();
  ASSERT_TRUE(g.waitChat("You are Connected.")) << g.chat().toStdString();
  // The first arrival gets slot 1. Although this copy does not host, slot 1 gets the start button,
  // the start item and the kick item.
  EXPECT_EQ(g.window->state().ownSlot, 1);
  EXPECT_FALSE(g.window->state().hosting);
  EXPECT_TRUE(g.startButton()->isVisible());
  EXPECT_TRUE(g.startItem()->isEnabled());
  Tspylist& spies = g.window->spylist();
  EXPECT_TRUE(spies.kickItem()->isEnabled());

  // Three take the other seats; the fifth to come watches from slot 5.
  std::vector<std::unique_ptr<WireClient>> others;
  // Bob, Cy and Di fill slots 2 to 4; Eve arrives fifth and watches from slot 5.
  for (const char* name : {"Bob", "Cy", "Di", "Eve"}) {
    others.push_back(std::make_unique<WireClient>(port));
    ASSERT_TRUE(others.back()->login(name)) << name;
  }
  ASSERT_TRUE(g.waitChat("Eve is spying.")) << g.chat().toStdString();

  // The board's button opens the game-start window, whose button starts.
  g.startButton()->click();
  Tgamestart& start = g.window->gamestart();
  ASSERT_TRUE(start.isVisible());
  start.findChild<QPushButton*>("button_start")->click();
  EXPECT_TRUE(g.waitChat("You have started a game.")) << g.chat().toStdString();
  // Bob receives a start that carries the window's current seconds, with the first box on and the
  // second off.
  EXPECT_TRUE(others[0]->waitFor(
      wire::startgame("Ann", start.creationTime()->value(), true, false)));
  EXPECT_FALSE(g.startButton()->isVisible());

  // The seat menu on Di's name: every moderation item, and Di is removed.
  QLabel* di = g.window->seats().nameLabel(4);
  ASSERT_EQ(di->text(), "Di");
  // A context-menu event, sent straight to Di's label, opens the seat menu "popup_kick".
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                               di->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(di, &rightClick);
  QMenu* seatMenu = g.window->findChild<QMenu*>("popup_kick");
  // The menu may come up only after further events, so the test pumps until it is visible.
  ASSERT_TRUE(pumpUntil([&] { return seatMenu->isVisible(); }));
  for (QAction* item : seatMenu->actions())
    EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  seatMenu->findChild<QAction*>("RemoveFromGame1")->trigger();
  seatMenu->hide();
  // others[2] is Di; her wire client sees the host close her link.
  EXPECT_TRUE(others[2]->waitClosed());
  EXPECT_TRUE(g.waitChat("Di disconnected.")) << g.chat().toStdString();

  // The spy list: the pointer over Eve's entry, then "Remove From Game".
  spies.show();
  QListWidget* list = spies.list();
  ASSERT_EQ(list->count(), 1);
  ASSERT_EQ(list->item(0)->text(), "5: Eve");
  // A mouse move over Eve's row is sent to the list's viewport before the kick item is triggered,
  // and that kick then removes Eve.
  QPoint over = list->visualItemRect(list->item(0)).center();
  QMouseEvent move(QEvent::MouseMove, over, list->viewport()->mapToGlobal(over), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &move);
  spies.kickItem()->trigger();
  EXPECT_TRUE(others[3]->waitClosed());
  EXPECT_TRUE(g.waitChat("Eve has left.")) << g.chat().toStdString();
  EXPECT_EQ(list->count(), 0);
  // The separate host's own log records which slot Eve left.
  EXPECT_TRUE(hostd.logShows("departed slot 5: Eve")) << hostd.log.toStdString();
  EXPECT_TRUE(g.errors.empty());
}

TEST(InstanceGuard, SecondClaimRaisesTheFirst) {
  // The process id keeps this identifier apart from other test runs on the machine.
  QString id = QStringLiteral("test-%1").arg(::getpid());
  InstanceGuard first(id);
  ASSERT_TRUE(first.claim());
  QSignalSpy raised(&first, &InstanceGuard::raiseRequested);
  InstanceGuard second(id);
  // A second claim on the same identifier fails, and the first guard is asked to raise its window.
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(pumpUntil([&] { return raised.count() == 1; }));
  // A different identifier can be claimed while the first one is held.
  InstanceGuard other(id + "-b");  // another identifier runs side by side
  EXPECT_TRUE(other.claim());
}

// Two real copies of the game, side by side under their own identifiers.
struct Copy {
  QProcess process;
  QString out;
  Copy(const QString& instance, const std::string& port, const QStringList& args) {
    // Offscreen rendering needs no display. The instance id names the guard, the port is passed
    // through the environment, and chat lines are echoed to standard output so the test can read
    // them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLAX_INSTANCE", instance);
    env.insert("QUILLAX_PORT", QString::fromStdString(port));
    env.insert("QUILLAX_ECHO_CHAT", "1");
    process.setProcessEnvironment(env);
    // The copy's standard error goes straight to the test's standard error; only standard output
    // is captured.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QUILLAX_GAME_EXE), args);
  }
  ~Copy() {
    if (process.state() != QProcess::NotRunning) {
      // Ask politely first, then kill if the copy has not ended within 5 s.
      process.terminate();
      if (!process.waitForFinished(5000)) process.kill();
      process.waitForFinished(5000);
    }
  }
  bool waitFor(const QString& text, int ms = 20000) {
    return pumpUntil(
        [&] {
          // Reading consumes the pipe, so the output is kept in `out` and the whole of it is
          // searched each time.
          out += QString::fromUtf8(process.readAllStandardOutput());
          return out.contains(text);
        },
        ms);
  }
};

// Ann hosts and Bob joins on the same port. A third copy under Ann's identifier only raises Ann's
// window and ends at once.
TEST(TwoCopies, OneHostsOneJoinsAndASecondCopyRaisesTheFirst) {
  std::string port = freeLoopbackPort();
  QString base = QStringLiteral("twocopies-%1").arg(::getpid());
  Copy ann(base + "-ann", port, {"Ann", "127.0.0.1", "true"});
  // An echoed chat line reads "chat: 0+" followed by the text.
  ASSERT_TRUE(ann.waitFor("chat: 0+You are Connected.")) << ann.out.toStdString();
  Copy bob(base + "-bob", port, {"Bob", "127.0.0.1", "false"});
  ASSERT_TRUE(bob.waitFor("chat: 0+You are Connected.")) << bob.out.toStdString();
  EXPECT_TRUE(bob.waitFor("chat: 0+Ann is Connected.")) << bob.out.toStdString();
  EXPECT_TRUE(ann.waitFor("chat: 0+Bob is Connected.")) << ann.out.toStdString();

  Copy again(base + "-ann", freeLoopbackPort(), {});
  ASSERT_TRUE(again.process.waitForFinished(20000));
  EXPECT_EQ(again.process.exitCode(), 0);
  // The copy ends with no output at all, so it opened no window and made no launch.
  EXPECT_EQ(again.process.readAllStandardOutput(), "");  // no window, no launch
  EXPECT_TRUE(ann.waitFor("raised")) << ann.out.toStdString();
}

// --help and --version print and end with no display at all, while another
// copy holds the guard (a copy that took the guard path would print nothing).
TEST(TwoCopies, HelpAndVersionNeedNoDisplayAndLeaveTheGuardAlone) {
  QString id = QStringLiteral("info-%1").arg(::getpid());
  InstanceGuard running(id);
  ASSERT_TRUE(running.claim());
  QSignalSpy raised(&running, &InstanceGuard::raiseRequested);
  // The help text is built from the game's folder, given as both arguments, and must match the
  // copy's output byte for byte.
  QString gameFolder = QFileInfo(QStringLiteral(QUILLAX_GAME_EXE)).absolutePath();
  const std::pair<const char*, std::string> cases[] = {
      {"--version", versionText()},
      {"--help", helpText(gameFolder, gameFolder)},  // the build folder is writable
  };
  for (const auto& [option, expected] : cases) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLAX_INSTANCE", id);
    // With xcb and no display variables set, any attempt to open a window would end the copy
    // abnormally; exit code 0 shows none was tried.
    env.insert("QT_QPA_PLATFORM", "xcb");  // a window would abort: there is no display
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLAX_GAME_EXE), {option});
    ASSERT_TRUE(process.waitForFinished(20000)) << option;
    EXPECT_EQ(process.exitCode(), 0) << option;
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), expected);
  }
  // The version text is "quillax", a blank, the program version and a newline.
  EXPECT_EQ(versionText(), "quillax " + std::string(kProgramVersion) + "\n");
  EXPECT_EQ(kWireVersion, "1.0.8");  // what peers of this release compare
  pumpFor(100);
  // The copies used this guard's identifier, yet none of them asked it to raise.
  EXPECT_EQ(raised.count(), 0);
}

}  // namespace

namespace {

TEST(Launch, TheLogoOpensTheMakersPage) {
  Game g({"Ann", "127.0.0.2"}, freeLoopbackPort());  // incomplete: no connection
  std::vector<QString> opened;
  TchatOptions o;
  o.params = QStringList{"Ann", "127.0.0.2"};
  o.port = freeLoopbackPort();
  o.lobbyPort = g.lobby.port();
  o.messageBox = [](const QString&) {};
  o.openUrl = [&](const QUrl& u) {
    opened.push_back(u.toString());
    return true;
  };
  // Assigning the new window destroys the first one. The new window records each URL it is asked
  // to open in `opened`.
  g.window = std::make_unique<Tchat>(std::move(o));
  auto* logo = g.window->findChild<ui::LinkLabel*>("image_logo");
  ASSERT_NE(logo, nullptr);
  emit logo->clicked();
  EXPECT_EQ(opened, std::vector<QString>{QString::fromLatin1(kMakerPage)});
}

}  // namespace
