// A whole solo match played through the main window against its own host,
// every clock ticked by hand: rolls by the roll key, words typed with the
// letter keys, categories clicked on the turn card.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <set>

#include "client/clock_cards.h"
#include "client/game_board.h"
#include "client/rack.h"
#include "client/session.h"
#include "dict/tdictn.h"
#include "host/tserver.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "support/fake_host.h"
#include "support/pump.h"
#include "ui/chat_view.h"

using namespace quillax;
using quillax::test::freeLoopbackPort;
using quillax::test::pumpUntil;

namespace {

// Up to `limit` words of three or four letters spelt from distinct dice.
std::vector<std::string> wordsOn(const Rack& rack, const TDictn& dict, std::size_t limit) {
  std::vector<std::string> found;
  std::set<std::string> seen;
  for (int a = 1; a <= 10; ++a)
    for (int b = 1; b <= 10; ++b)
      for (int c = 1; c <= 10; ++c) {
        if (a == b || b == c || a == c) continue;
        std::string w{char('a' + rack.face(a) - 1), char('a' + rack.face(b) - 1),
                      char('a' + rack.face(c) - 1)};
        if (found.size() < limit && !seen.count(w) && dict.Lookup(w)) {
          found.push_back(w);
          seen.insert(w);
        }
      }
  return found;
}

TEST(BoardWindow, ASoloMatchPlayedThroughTheWindowEndsWithTheResult) {
  std::vector<QString> boxes;
  TchatOptions o;
  o.port = freeLoopbackPort();
  o.messageBox = [&](const QString& t) { boxes.push_back(t); };
  o.openUrl = [](const QUrl&) { return true; };
  Tchat window(std::move(o));
  auto& server = static_cast<TServer&>(window.server());
  server.setManualClocks(true);
  server.setRandomSeed(11);
  GameBoard& game = *window.session().game();
  game.setManualClocks(true);
  window.show();
  const ClientState& state = window.state();
  QWidget* board = window.findChild<QWidget*>("panel_board");
  auto chat = [&] { return window.chat().view()->document()->toPlainText(); };
  auto serve = [&] {
    while (server.queuedMessages() > 0) server.socktimerTimer();
  };
  ASSERT_TRUE(pumpUntil([&] {
    serve();
    return chat().contains("You are Connected.");
  }));

  TDictn dict([](const std::string&) {});
  int marks = 0;
  // Everything sent so far has been carried out on both sides.
  auto catchUp = [&] {
    std::string mark = "~mark" + std::to_string(++marks);
    window.session().send(wire::chat(state.ownSlot, mark));
    ASSERT_TRUE(pumpUntil([&] {
      serve();
      return chat().contains(QString::fromStdString(mark + " "));
    }));
  };

  window.session().send(wire::startgame("You", 20, true, false));
  catchUp();
  int wordsTyped = 0, choices = 0;
  bool rolledThisTurn = false, typedThisRoll = false;
  int sinceComputer = 0;
  for (int step = 0; step < 30000 && !window.findChild<QWidget*>("panel_winner")->isVisible();
       ++step) {
    if (server.computertimerActive() && ++sinceComputer >= 11) {
      sinceComputer = 0;
      server.computertimerTimer();
    }
    if (!server.computertimerActive()) sinceComputer = 0;
    if (step % 10 != 0) continue;
    catchUp();
    Rack& rack = game.rack();
    bool ownTurn = state.activeSeat == state.ownSlot;
    if (!ownTurn) rolledThisTurn = false;
    if (ownTurn && !rolledThisTurn && server.state().timerPhase == kPhaseTurn) {
      QTest::keyClick(board, Qt::Key_6);  // the roll key
      rolledThisTurn = true;
      typedThisRoll = false;
      catchUp();
    }
    if (ownTurn && !rack.notRolled() && !typedThisRoll) {
      for (const std::string& w : wordsOn(rack, dict, 2)) {
        QTest::keyClicks(board, QString::fromStdString(w).toUpper());
        QTest::keyClick(board, Qt::Key_Return);
        ++wordsTyped;
      }
      typedThisRoll = true;
      catchUp();
    }
    if (window.findChild<QLabel*>("image_arrow")->isVisible()) {
      for (int k = 1; k <= 10; ++k) {
        auto* value = window.findChild<QLabel*>(QStringLiteral("label_turnscore%1").arg(k));
        if (value->property("hint").toString() != "y") continue;
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("box_select%1").arg(k)),
                          Qt::LeftButton);
        ++choices;
        break;
      }
      catchUp();
    }
    server.timer1Timer();
    game.cards().turntimeTimer();
  }
  ASSERT_TRUE(window.findChild<QWidget*>("panel_winner")->isVisible())
      << "round " << server.state().round << " phase " << server.state().timerPhase;
  EXPECT_EQ(window.findChild<QLabel*>("label_round")->text(), "Round 10 of 10");
  EXPECT_TRUE(window.findChild<QLabel*>("label_winner1")->text().endsWith("Won the Game!"));
  EXPECT_EQ(window.findChild<QLabel*>("label_status")->text(), "Game Over!");
  EXPECT_EQ(choices, 10);
  EXPECT_GT(wordsTyped, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_NE(game.cards().entry(1, k), -1) << k;
  EXPECT_EQ(window.findChild<QLabel*>("label_endtotal1")->text(),
            window.findChild<QLabel*>("label_score1")->text());
  EXPECT_TRUE(window.findChild<QWidget*>("button_start2")->isVisible());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
