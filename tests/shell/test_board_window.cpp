// A whole solo match played through the main window against its own host,
// every clock ticked by hand: rolls by the roll key, words typed with the
// letter keys, categories clicked on the turn card.
#include <gtest/gtest.h>

#include <QLabel>

#include "client/clock_cards.h"
#include "shell/main_window.h"
#include "solo_driver.h"
#include "support/fake_host.h"

using namespace quillax;
using quillax::test::freeLoopbackPort;

namespace {

TEST(BoardWindow, ASoloMatchPlayedThroughTheWindowEndsWithTheResult) {
  std::vector<QString> boxes;
  TchatOptions o;
  o.port = freeLoopbackPort();
  o.messageBox = [&](const QString& t) { boxes.push_back(t); };
  o.openUrl = [](const QUrl&) { return true; };
  Tchat window(std::move(o));
  static_cast<TServer&>(window.server()).setRandomSeed(11);
  test::SoloDriver driver(window);
  ASSERT_TRUE(driver.connect());
  driver.start(20, false);
  auto* result = window.findChild<QWidget*>("panel_winner");
  ASSERT_TRUE(driver.playUntil([&] { return result->isVisible(); }));

  EXPECT_EQ(window.findChild<QLabel*>("label_round")->text(), "Round 10 of 10");
  EXPECT_TRUE(window.findChild<QLabel*>("label_winner1")->text().endsWith("Won the Game!"));
  EXPECT_EQ(window.findChild<QLabel*>("label_status")->text(), "Game Over!");
  EXPECT_EQ(driver.choices, 10);
  EXPECT_GT(driver.wordsTyped, 10);
  auto& cards = window.session().game()->cards();
  for (int k = 1; k <= 10; ++k) EXPECT_NE(cards.entry(1, k), -1) << k;
  EXPECT_EQ(window.findChild<QLabel*>("label_endtotal1")->text(),
            window.findChild<QLabel*>("label_score1")->text());
  EXPECT_TRUE(window.findChild<QWidget*>("button_start2")->isVisible());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
