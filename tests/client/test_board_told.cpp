// The board stays true to the match where the match does something unusual:
// a choice that ran out, a seat left empty before the result, a long winner
// line, a player back in the middle of a turn, a spectator's card.
#include <QTest>

#include "board_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

using Lines = std::vector<std::string>;

Player& seated(Player& p, int slot) {
  p.state.ownSlot = slot;
  p.seats->nameLabel(1)->setText("Ann");
  p.seats->nameLabel(2)->setText("Bob");
  return p;
}

// A snapshot of a fresh match in `phase`, seat 1 up.
wire::GameStats snapshot(int phase) {
  wire::GameStats s;
  s.viewSeat = 1;
  s.timerPhase = phase;
  s.turnSeconds = 60;
  s.secondsLeft = 30;
  s.round = 2;
  for (auto& card : s.boxes) card.fill(-1);
  return s;
}

TEST(Told, AChoiceThatRanOutIsASystemLineNotAnEmptyPanel) {
  struct Case {
    const char* what;
    int ownSlot;
    Lines lines;
  };
  const Case cases[] = {
      {"another seat's", 1, {"Bob's time to choose a category ran out."}},
      {"the own", 2, {"Your time to choose a category ran out."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player p("x", 0);
    seated(p, c.ownSlot);
    p.receive(wire::startgame("Ann", 60, false, false));
    p.receive(wire::nextplayer(2, 1));
    p.receive(wire::choosecat(2));
    p.lines.clear();
    p.receive(wire::finishround());
    EXPECT_EQ(p.lines, c.lines);
    EXPECT_FALSE(p.shown("panel_finishround"));
    EXPECT_FALSE(p.shown("image_arrow"));
    EXPECT_EQ(p.text("label_status"), "Please Wait..");
  }
  // All at once the round's words are posted: the panel shows them.
  Player p("x", 0);
  seated(p, 1);
  p.receive(wire::startgame("Ann", 60, false, true));
  p.receive(wire::finishround());
  EXPECT_TRUE(p.shown("panel_finishround"));
  EXPECT_EQ(p.text("label_status"), "Word Lists");
}

TEST(Told, TheResultKeepsOneRowPerSeatAndTheStarOnTheWinnersRow) {
  for (int winnerSeat : {2, 3}) {
    SCOPED_TRACE(winnerSeat);
    Player p("x", 0);
    seated(p, 1);
    p.seats->nameLabel(3)->setText("Cy");
    p.receive(wire::startgame("Ann", 60, false, false));
    p.receive(wire::playerdisconnected(3, "Cy"));  // left before the end
    EXPECT_TRUE(p.state.matchRunning);
    p.receive(wire::winner(winnerSeat, winnerSeat == 2 ? "Bob" : "Cy",
                           {{{1, 10, 0}, {2, 45, 5}, {3, 60, 0}, {4, 0, 0}}}));
    EXPECT_FALSE(p.state.matchRunning);  // a new start asks nothing now
    for (int s = 1; s <= 4; ++s)
      for (const char* prefix : {"label_endname", "label_endsubtotal", "label_endbonus", "label_endtotal"})
        EXPECT_TRUE(p.shown(QString::fromLatin1(prefix) + QString::number(s))) << prefix << s;
    EXPECT_EQ(p.text("label_endname3"), "<Waiting>");
    EXPECT_EQ(p.text("label_endtotal3"), "60");
    EXPECT_EQ(p.text("label_endname4"), "<Waiting>");
    EXPECT_EQ(p.text("label_endsubtotal4"), "0");  // never recorded: the match's start
    QLabel* row = p.w(QStringLiteral("label_endname%1").arg(winnerSeat));
    QLabel* star = p.w("image_winner");
    EXPECT_LT(star->y(), row->y() + row->height());
    EXPECT_GT(star->y() + star->height(), row->y());
  }
}

TEST(Told, ALongWinnerLineIsReadableWhole) {
  for (const char* names : {"Ann and Bob and Klock and Kling",
                            "Annabelle-Marguerite and Bartholomew-Maximilian and Klock and Kling"}) {
    SCOPED_TRACE(names);
    Player p("x", 0);
    seated(p, 6);
    p.receive(wire::winner(1, names, {{{1, 45, 0}, {2, 45, 0}, {3, 45, 0}, {4, 45, 0}}}));
    QString full = QString::fromLatin1(names) + " has Won the Game!";
    for (const char* name : {"label_winner1", "label_winner2"}) {
      QLabel* line = p.w(name);
      EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width()) << name;
      if (line->text() != full) EXPECT_EQ(line->toolTip(), full) << name;
    }
    EXPECT_EQ(p.lines.back(), full.toStdString());
  }
}

TEST(Told, APlayerBackInTheOwnTurnAfterThreeRollsStillPlays) {
  Player p("Ann", 0);
  seated(p, 1);
  wire::GameStats s = snapshot(1);
  s.throwNumber = 3;
  const char* letters = "qetaxeonrs";
  for (int d = 0; d < 10; ++d) s.letters[static_cast<std::size_t>(d)] = letters[d] - 'a' + 1;
  p.receive(wire::gamestats(s));
  EXPECT_FALSE(p.shown("image_cup"));  // no roll is left
  EXPECT_TRUE(p.shown("button_shuffle"));
  for (int die : {2, 4, 3}) QTest::mouseClick(p.rack().die(die), Qt::LeftButton);  // "eat"
  EXPECT_EQ(p.rack().wordLength(), 3);
  p.sounds.clear();
  QTest::mouseClick(p.w<QWidget>("button_shuffle"), Qt::LeftButton);
  QTest::mouseClick(p.w<QWidget>("button_submit"), Qt::LeftButton);
  EXPECT_EQ(p.rack().wordLength(), 0);
  EXPECT_EQ(p.sounds, (Lines{"shuffle"}));  // no "badword": the submit went through
}

TEST(Told, ASpectatorsCardIsTitledWithTheSeatsPlayer) {
  Player p("Eve", 0);
  seated(p, 6);
  p.receive(wire::startgame("Ann", 60, false, false));
  EXPECT_EQ(p.text("label_name2"), "Ann's");
  p.cards().label_playername1Click(2);
  EXPECT_EQ(p.text("label_name2"), "Bob's");

  // A spectator arriving during a match views seat 1 as well.
  Player q("Eve", 0);
  seated(q, 7);
  q.receive(wire::gamestats(snapshot(4)));
  EXPECT_EQ(q.text("label_name2"), "Ann's");
}

}  // namespace
