// The board against a real host, clocks ticked by hand: picking and taking
// back dice by mouse and key, the turn clock, the category choice, the
// snapshot for a newcomer, and the match result.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "board_fixture.h"
#include "client/results.h"

using namespace quillax;
using namespace quillax::test;

namespace {

using Lines = std::vector<std::string>;

// Counts the entries equal to `s`, so a test can check how often a sound was played rather than
// only the last one.
int count(const Lines& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

// Ann and Bob join a host with manual clocks and seed 7, Ann starts a 60-second match without bots
// and not simultaneous, and the host's and boards' clocks are run into seat 1's turn before the
// first roll.
class Rolled : public BoardTest {
 protected:
  // Ann (seat 1) and Bob (seat 2); Ann's turn, rolled "qetaxeonrs".
  void SetUp() override {
    BoardTest::SetUp();
    Player& a = join("Ann");
    join("Bob");
    start(a, 60, false, false);
    untilTurn(1);
    // The host's first throw row is overwritten before the cup is clicked, so the roll the click
    // asks for uses these letters; each letter is stored as 'a' = 1, making 'q' a 17.
    nextRoll("qetaxeonrs");
    ASSERT_TRUE(a.shown("image_cup"));
    // The click only sends the roll request; the faces reach either board after syncAll has run
    // the host's queue and dispatched its replies.
    QTest::mouseClick(a.w("image_cup"), Qt::LeftButton);
    syncAll();
    ASSERT_EQ(a.rack().face(1), 'q' - 'a' + 1);
    // The sounds of joining, starting and rolling are dropped, so each test counts only its own.
    a.sounds.clear();
  }
  Player& ann() { return *players[0]; }
  Player& bob() { return *players[1]; }
  // A die's position relative to its parent, which the expected points below are given in.
  QPoint at(Player& p, int die) { return p.rack().die(die)->pos(); }
};

// Word places step 46 pixels along y 204: the first pick goes to x 6, the second to 52, the third
// to 98, whatever die was picked.
TEST_F(Rolled, PicksFillTheWordRowAndAreMirroredOnTheOtherBoard) {
  Player& a = ann();
  EXPECT_TRUE(a.shown("image_cup"));  // two rolls are left
  EXPECT_TRUE(a.shown("image_rolls1"));
  EXPECT_FALSE(a.shown("image_rolls2"));
  // Dice 3, 7 and 1 are picked in that order, so each lands on the place matching its order of
  // picking.
  for (int die : {3, 7, 1}) QTest::mouseClick(a.rack().die(die), Qt::LeftButton);
  EXPECT_EQ(at(a, 3), QPoint(6, 204));
  EXPECT_EQ(at(a, 7), QPoint(52, 204));
  EXPECT_EQ(at(a, 1), QPoint(98, 204));
  EXPECT_TRUE(a.shown("button_submit"));
  syncAll();
  // After a sync, Bob's board has the same die on the same word place and has played one "puttile"
  // for each of Ann's three picks.
  EXPECT_EQ(at(bob(), 1), QPoint(98, 204));
  EXPECT_EQ(count(bob().sounds, "puttile"), 3);

  QTest::mouseClick(a.rack().die(7), Qt::LeftButton);  // not the last: nothing
  EXPECT_EQ(a.rack().wordLength(), 3);
  QTest::mouseClick(a.rack().die(1), Qt::RightButton);  // the last: back, whatever the button
  EXPECT_EQ(a.rack().wordLength(), 2);
  // A die taken back goes to its spot in Ann's current layout, not to where it lay before it was
  // picked.
  EXPECT_EQ(at(a, 1), QPoint(a.rack().rackSpot(1).left, a.rack().rackSpot(1).top));
  EXPECT_FALSE(a.shown("button_submit"));
  QTest::mouseClick(a.rack().die(5), Qt::RightButton);  // a loose die: a right click adds nothing
  EXPECT_EQ(a.rack().wordLength(), 2);
  syncAll();
  // Each board deals onto a layout of its own.
  auto spot = [](Player& p, int die) {
    return QPoint(p.rack().rackSpot(die).left, p.rack().rackSpot(die).top);
  };
  // Bob's die is compared with a spot in Bob's own layout, because a returned die follows the
  // layout of the board that shows it.
  EXPECT_EQ(at(bob(), 1), spot(bob(), 1));
  EXPECT_EQ(count(bob().sounds, "unclick"), 1);

  // The clear is sent on, so Bob's whole word row empties and his die 3 returns to its own spot.
  QTest::mouseClick(a.w<QWidget>("button_clear"), Qt::LeftButton);
  syncAll();
  EXPECT_EQ(bob().rack().wordLength(), 0);
  EXPECT_EQ(at(bob(), 3), spot(bob(), 3));
}

// The rack "qetaxeonrs" has E on dice 2 and 6, so two E keys take die 2 and then die 6.
TEST_F(Rolled, LetterKeysTakeTheLowestFreeDieBackspaceAndAShortSubmit) {
  Player& a = ann();
  QWidget* focus = &a.board;
  QTest::keyClick(focus, Qt::Key_E);
  QTest::keyClick(focus, Qt::Key_E);
  EXPECT_EQ(a.rack().wordPlace(1), 2);
  EXPECT_EQ(a.rack().wordPlace(2), 6);
  QTest::keyClick(focus, Qt::Key_E);  // no free E left: refused, and said
  EXPECT_EQ(a.rack().wordLength(), 2);
  EXPECT_EQ(a.text("label_status"), "There is no E left on the rack.");
  QTest::keyClick(focus, Qt::Key_Backspace);  // the E that never came
  EXPECT_EQ(a.rack().wordLength(), 2);
  // Only this second backspace takes a die back, freeing die 6; the one before removed the refused
  // E, which had no die.
  QTest::keyClick(focus, Qt::Key_Backspace);
  EXPECT_EQ(a.rack().wordLength(), 1);
  EXPECT_FALSE(a.rack().used(6));

  QTest::keyClick(focus, Qt::Key_Return);  // one letter: refused here
  // Only the refused E, the die taken back and the short submit make a sound; the first backspace
  // plays nothing.
  EXPECT_EQ(a.sounds, (Lines{"puttile", "puttile", "badword", "unclick", "badword"}));
  EXPECT_EQ(a.text("label_status"), "A word needs at least three letters.");
  EXPECT_EQ(a.rack().wordLength(), 1);
  // A takes die 4 and T takes die 3, making "eat" on three places.
  QTest::keyClick(focus, Qt::Key_A);
  QTest::keyClick(focus, Qt::Key_T);
  EXPECT_TRUE(a.shown("button_submit"));
  QTest::keyClick(focus, Qt::Key_Return);  // "eat"
  EXPECT_EQ(a.rack().wordLength(), 0);
  EXPECT_TRUE(a.shown("button_submit"));  // a submit leaves it as it was
  syncAll();
  EXPECT_EQ(a.text("label_status"), "Ann : EAT");
  EXPECT_EQ(bob().text("label_status"), "Ann : EAT");
  // One accepted word raises the word count to one and the tally of three-letter words to one.
  EXPECT_EQ(a.text("label_wordcount"), "Word Count: 1");
  EXPECT_EQ(a.text("label_length3"), "1");
  EXPECT_EQ(count(a.sounds, "goodword"), 1);

  // With the typing toggle on, letters go to the chat and the rack is still.
  QTest::keyClick(focus, Qt::Key_Tab);
  // This Q goes to the chat, so die 1 stays loose; after the second Tab the same key takes die 1.
  QTest::keyClick(focus, Qt::Key_Q);
  EXPECT_EQ(a.rack().wordLength(), 0);
  QTest::keyClick(focus, Qt::Key_Tab);
  QTest::keyClick(focus, Qt::Key_Q);
  EXPECT_EQ(a.rack().wordLength(), 1);
}

TEST_F(Rolled, AWordTypedWithALetterNotOnTheRackIsNeverSentCut) {
  Player& a = ann();
  QWidget* focus = &a.board;
  // One S on the rack: "seats" must not go out as "SEAT"; what is typed
  // after the missing letter waits with it.
  QTest::keyClicks(focus, "seatso");
  // S, E, A and T take dice 10, 2, 4 and 3; the second S has no die, so it and the O after it
  // wait, and the row holds four dice.
  EXPECT_EQ(a.rack().wordLength(), 4);
  EXPECT_EQ(a.text("label_status"), "There is no S left on the rack.");
  // Submitting while a typed letter is missing refuses the whole word and empties the row, so
  // nothing reaches the host.
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(a.sounds.back(), "badword");
  EXPECT_EQ(a.rack().wordLength(), 0);
  syncAll();
  // Ann's slot on the host still has no word counted, which shows the cut-down "SEAT" was not
  // sent.
  EXPECT_EQ(server.slots_[1].wordCount, 0);
  EXPECT_EQ(a.text("label_status"), "There is no S left on the rack.");

  // Taking the missing letters back makes the row the word again.
  QTest::keyClicks(focus, "seatso");
  // The two backspaces remove the waiting O and then the missing S, leaving only the dice that
  // spell SEAT.
  QTest::keyClick(focus, Qt::Key_Backspace);
  QTest::keyClick(focus, Qt::Key_Backspace);
  QTest::keyClick(focus, Qt::Key_Return);
  syncAll();
  EXPECT_EQ(server.slots_[1].wordCount, 1);
  EXPECT_EQ(a.text("label_status"), "Ann : SEAT");

  // A clear leaves the submit button as it was.
  QTest::keyClicks(focus, "rat");
  ASSERT_TRUE(a.shown("button_submit"));
  QTest::mouseClick(a.w<QWidget>("button_clear"), Qt::LeftButton);
  EXPECT_EQ(a.rack().wordLength(), 0);
  EXPECT_TRUE(a.shown("button_submit"));
}

// Die 8, the N, is picked first, so it sits on the first word place while the other dice are
// shuffled.
TEST_F(Rolled, ShufflingMovesOnlyLooseDiceToAnotherLayout) {
  Player& a = ann();
  QTest::mouseClick(a.rack().die(8), Qt::LeftButton);
  for (int i = 0; i < 20; ++i) {
    int before = a.rack().layout();
    QTest::keyClick(&a.board, Qt::Key_Space);  // the shuffle key
    EXPECT_NE(a.rack().layout(), before);
    EXPECT_EQ(at(a, 8), QPoint(6, 204));  // the word row stays
    // Loose dice 1, 5 and 10 must sit on the built-in spots of whichever layout the shuffle
    // picked.
    for (int d : {1, 5, 10})
      EXPECT_EQ(at(a, d), QPoint(Rack::builtInSpot(a.rack().layout(), d).left,
                                 Rack::builtInSpot(a.rack().layout(), d).top));
  }
  EXPECT_EQ(count(a.sounds, "shuffle"), 20);
  // With the custom layout in use, dice taken back return to their own spots.
  a.state.useCustomLayout = true;
  // The custom arrays count from zero, so index 7 holds die 8's spot.
  a.state.customTop[7] = 100;
  a.state.customLeft[7] = 300;
  QTest::keyClick(&a.board, Qt::Key_Space);
  // With the custom layout in use, a shuffle settles on layout 0 instead of a built-in one.
  EXPECT_EQ(a.rack().layout(), 0);
  // Backspace takes die 8 off the word row and puts it on its custom spot.
  QTest::keyClick(&a.board, Qt::Key_Backspace);
  EXPECT_EQ(at(a, 8), QPoint(300, 100));
}

TEST_F(Rolled, RightButtonDragStopsAtTheTraysEdges) {
  Player& a = ann();
  struct Case {
    QPoint pointer;  // over the tray, in rack coordinates
    QPoint expected;
    bool dropped;
  };
  // An expected coordinate of -1 means that axis must stay where the die was before this move;
  // each case starts from where the last one left the die, and a die that reaches an edge is
  // dropped.
  const Case cases[] = {
      {{100, 120}, {104, 124}, false},  // follows, 4 pixels right of and below the pointer
      {{100, 200}, {-1, 150}, true},    // bottom edge
      {{425, 100}, {382, -1}, true},    // right edge
      {{100, 0}, {-1, 4}, true},        // top edge
      {{0, 100}, {4, -1}, true},        // left edge
  };
  for (const Case& c : cases) {
    // A right-button press on die 4 starts the drag that the move below carries on.
    a.rack().letter_9MouseDown(4, Qt::RightButton);
    ASSERT_EQ(a.rack().dragged(), 4);
    QPoint before = at(a, 4);
    a.rack().Image12MouseMove(c.pointer);
    QPoint now = at(a, 4);
    EXPECT_EQ(now.x(), c.expected.x() < 0 ? before.x() : c.expected.x()) << c.pointer.x();
    EXPECT_EQ(now.y(), c.expected.y() < 0 ? before.y() : c.expected.y()) << c.pointer.y();
    EXPECT_EQ(a.rack().dragged() == 0, c.dropped);
    // Each case ends with a release, so the next case starts a fresh drag.
    a.rack().Image12MouseUp(Qt::LeftButton);
  }
  // Each drop kept the custom layout: the die's last resting place.
  EXPECT_EQ(a.rack().layout(), 0);
  // The array counts from zero, so index 3 is die 4's, and it holds x 4 from the left-edge case,
  // the last one run.
  EXPECT_EQ(a.state.customLeft[3], 4);
}

TEST_F(Rolled, ARightButtonDragEndsWhereverTheButtonIsReleased) {
  Player& a = ann();
  QLabel* die = a.rack().die(4);
  QPoint start = die->pos();
  QTest::mousePress(die, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mouseMove(die, QPoint(30, 20));  // the die follows, button held
  QPoint moved = die->pos();
  // The die moves the same distance as the pointer, plus the 4-pixel offset the drag keeps.
  EXPECT_EQ(moved, start + QPoint(4, 4) + QPoint(34, 24));
  QTest::mouseRelease(die, Qt::RightButton, {}, QPoint(30, 20));  // over the die itself
  EXPECT_EQ(a.rack().dragged(), 0);
  EXPECT_EQ(a.state.customLeft[3], moved.x());  // kept where it was let go
  EXPECT_EQ(a.state.customTop[3], moved.y());
  // After the release, a bare move over the tray must no longer move the die.
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), QPointF(200, 100), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(a.w<QWidget>("Image12"), &move);
  EXPECT_EQ(die->pos(), moved);  // no longer follows

  // A plain right click on a loose die leaves it lying and adds nothing;
  // on the word row's last die it takes it back.
  QPoint five = a.rack().die(5)->pos();
  QTest::mouseClick(a.rack().die(5), Qt::RightButton);
  EXPECT_EQ(a.rack().die(5)->pos(), five);
  EXPECT_EQ(a.rack().wordLength(), 0);
  // A left click puts die 5 on the word row; as the row's only and last die, the right click then
  // takes it back without starting a drag.
  QTest::mouseClick(a.rack().die(5), Qt::LeftButton);
  QTest::mouseClick(a.rack().die(5), Qt::RightButton);
  EXPECT_EQ(a.rack().wordLength(), 0);
  EXPECT_EQ(a.rack().dragged(), 0);
}

TEST_F(Rolled, ACategoryChoiceIsRecordedOnBothBoards) {
  Player& a = ann();
  QTest::keyClicks(&a.board, "eat");
  QTest::keyClick(&a.board, Qt::Key_Return);
  syncAll();
  // Once "eat" is accepted, the three-letter row of Ann's turn card shows the 3 points it would
  // score.
  EXPECT_EQ(a.text("label_turnscore1"), "3");
  // The host's clock is run, for at most 100 ticks, until its phase becomes the category choice.
  for (int i = 0; i < 100 && server.state().timerPhase != kPhaseChoose; ++i) server.timer1Timer();
  syncAll();
  EXPECT_EQ(a.text("label_status"), "Choose a Category");
  EXPECT_TRUE(a.shown("image_arrow"));
  EXPECT_EQ(bob().text("label_status"), "Ann is choosing a category.");
  EXPECT_EQ(count(a.sounds, "choosecat"), 1);

  // Hovering the first category row shows its checkmark before anything is chosen.
  QWidget* row1 = a.w<QWidget>("box_select1");
  QMouseEvent hover(QEvent::MouseMove, QPointF(20, 8), row1->mapToGlobal(QPointF(20, 8)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(row1, &hover);
  EXPECT_TRUE(a.shown("image_checkmark1"));
  // Only a left click released on the row it was pressed on chooses.
  QTest::mouseClick(row1, Qt::RightButton);
  QTest::mousePress(row1, Qt::LeftButton, {}, QPoint(20, 8));
  // The release lands one row height lower, on the next row, so this press and release choose
  // nothing either.
  QTest::mouseRelease(row1, Qt::LeftButton, {}, QPoint(20, 8 + row1->height()));  // on the next row
  syncAll();
  EXPECT_TRUE(a.shown("image_arrow"));
  EXPECT_EQ(a.text("label_turnscore2"), "--");
  // Only this plain left click on the first row makes the choice, which the host passes on to both
  // boards.
  QTest::mouseClick(row1, Qt::LeftButton);
  syncAll();
  for (Player* p : {&a, &bob()}) {
    SCOPED_TRACE(p->state.ownName);
    EXPECT_EQ(p->seats->control("label_score", 1)->text(), "3");
    EXPECT_EQ(p->seats->control("label_bonus", 1)->text(), "+3");
    EXPECT_EQ(p->text("label_turnscore1"), "3");
    // Once a row is chosen, the other rows of the turn card go from "--" to empty.
    EXPECT_EQ(p->text("label_turnscore2"), "");
    EXPECT_EQ(p->w("label_turnscore1")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(p->text("label_finishcat1"), "3 Letters");
    EXPECT_EQ(p->text("label_finishscore1"), "3 points");
    EXPECT_EQ(p->cards().entry(1, 1), 3);
    EXPECT_EQ(count(p->sounds, "clickcat"), 1);
  }
  EXPECT_EQ(a.text("label_theirscore1"), "3");  // Ann views her own card
  EXPECT_EQ(bob().text("label_theirscore1"), "");
  // Bob's card is blank until he clicks seat 1's name; then it is titled "Ann's" and shows her 3
  // in rows 1 and 12.
  QTest::mouseClick(bob().seats->nameLabel(1), Qt::LeftButton);
  EXPECT_EQ(bob().text("label_name2"), "Ann's");
  EXPECT_EQ(bob().text("label_theirscore1"), "3");
  EXPECT_EQ(bob().text("label_theirscore12"), "3");
}

TEST_F(Rolled, ANewcomerSeesTheMatchAsItStands) {
  Player& a = ann();
  // Ann has typed "eat" but not submitted it, so Cy joins in the middle of her turn.
  QTest::keyClicks(&a.board, "eat");
  syncAll();
  Player& cy = join("Cy");
  syncAll();
  // Seats 1 and 2 are taken, so Cy is given slot 3.
  EXPECT_EQ(cy.state.ownSlot, 3);
  EXPECT_EQ(cy.text("label_round"), "Round 1 of 10");
  EXPECT_EQ(cy.text("label_name"), "Ann's");
  EXPECT_EQ(cy.cards().turnCardSeat(), 1);
  // The snapshot gives Cy's rack the same faces as Ann's, each with its picture drawn.
  for (int d = 1; d <= 10; ++d) {
    EXPECT_EQ(cy.rack().face(d), a.rack().face(d)) << d;
    EXPECT_FALSE(cy.rack().die(d)->pixmap().isNull()) << d;
  }
  EXPECT_FALSE(cy.cards().clockRunning());
  EXPECT_EQ(cy.text("label_turnscore1"), "--");
  EXPECT_EQ(cy.text("label_name2"), "Your");
  EXPECT_EQ(cy.text("label_theirscore1"), "");  // empty until a name is clicked
}

// Each board has port 0, so messages are handed in and the clock ticks by hand; the four-second
// get-ready count comes before the turn clock.
TEST(Clock, GetReadyThenTheTurnClockWithItsWarnings) {
  struct Case {
    int seconds;
    const char* atStart;  // a new period shows its whole length at once
    const char* firstTick;
    int barStep;
  };
  for (const Case& c : {Case{60, "Time: 1:00", "Time: 0:59", 3}, Case{90, "Time: 1:30", "Time: 1:29", 2}}) {
    SCOPED_TRACE(c.seconds);
    Player p("Ann", 0);
    p.state.ownSlot = 1;
    p.seats->nameLabel(1)->setText("Ann");
    p.receive(wire::startgame("Ann", c.seconds, false, false));
    p.receive(wire::nextplayer(1, 1));
    p.rack().setTypingTag(1);  // typing in chat while waiting for the turn
    EXPECT_TRUE(p.shown("image_getready"));
    EXPECT_EQ(p.text("label_status"), "You are up next!");
    Lines texts;
    for (int i = 0; i < 4; ++i) {
      p.tickClock();
      texts.push_back(p.text("label_timer").toStdString());
    }
    EXPECT_EQ(texts, (Lines{"Time: 0:04", "Time: 0:03", "Time: 0:02", "Time: 0:01"}));
    EXPECT_EQ(p.sounds, (Lines{"getready", "time", "time", "time", "time"}));
    p.tickClock();
    EXPECT_EQ(p.text("label_status"), "Your Turn.");
    EXPECT_EQ(p.state.activeSeat, 1);
    EXPECT_FALSE(p.shown("image_getready"));
    EXPECT_TRUE(p.shown("image_cup"));
    EXPECT_EQ(p.rack().typingMode(), 0);  // the turn starts with keys playing the game
    EXPECT_EQ(p.sounds.back(), "turn");
    EXPECT_EQ(p.text("label_timer"), c.atStart);
    p.sounds.clear();
    p.tickClock();
    EXPECT_EQ(p.text("label_timer"), c.firstTick);
    // The bar shrinks by barStep per second left: 3 × 59 = 177 pixels for 60 seconds and 2 × 89 =
    // 178 for 90.
    EXPECT_EQ(p.w("image_timer")->width(), c.barStep * (c.seconds - 1));
    std::vector<int> warnings;
    // `t` is the time shown after each tick, so a warning sound is logged under the second it
    // sounds at.
    for (int t = c.seconds - 2; t >= 0; --t) {
      std::size_t before = p.sounds.size();
      p.tickClock();
      if (p.sounds.size() > before) warnings.push_back(t);
      if (t == 19) {
        EXPECT_EQ(p.w("label_timer")->palette().color(QPalette::WindowText), QColor(191, 0, 0));
      }
      if (t == 9) {
        EXPECT_EQ(p.text("label_timer"), "Time: 0:09");
      }
    }
    // Warnings sound at 20, 15 and 10 seconds, then every second from 9 down to 1, but not at 0.
    EXPECT_EQ(warnings, (std::vector<int>{20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(p.text("label_timer"), "Time: 0:00");
    EXPECT_FALSE(p.shown("image_timer"));
  }
}

TEST(Results, TheWinnerLineTheTallyAndTheStartButtons) {
  struct Case {
    const char* what;
    int ownSlot;
    bool hosting;
    bool startButtons;  // the player runs the match
    const char* winnerText;
    int winnerSeat;
    const char* line;
    Lines tally;
  };
  // Start buttons appear only for the player in slot 1, hosting or not; the tally gets "addtomine"
  // for an own win, the winner text for a tie including the player, and nothing for a spectator.
  const Case cases[] = {
      {"own win, hosting", 1, true, true, "Ann", 1, "You have Won the Game!", {"addtomine"}},
      {"own win in slot 1 of a host elsewhere", 1, false, true, "Ann", 1, "You have Won the Game!",
       {"addtomine"}},
      {"a tie including the player", 2, false, false, "Ann and Bob", 1,
       "Ann and Bob has Won the Game!", {"Ann and Bob"}},
      {"a spectator", 6, false, false, "Bob", 2, "Bob has Won the Game!", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player p("x", 0);
    p.state.ownSlot = c.ownSlot;
    p.state.loggedIn = true;
    p.state.hosting = c.hosting;
    p.seats->nameLabel(1)->setText("Ann");
    p.seats->nameLabel(2)->setText("Bob");
    p.receive(wire::startgame("Ann", 60, false, false));
    // Seat 1's recorded subtotal is 40, so its end row reads 40 plus the winner message's bonus of
    // 5, for 45.
    p.receive(wire::hisscore(1, 40, 3, 40));
    p.receive(wire::winner(c.winnerSeat, c.winnerText, {{{1, 45, 5}, {2, 45, 0}, {3, 0, 0}, {4, 0, 0}}}));
    EXPECT_EQ(p.text("label_winner1"), c.line);
    EXPECT_EQ(p.text("label_winner2"), c.line);
    EXPECT_EQ(p.lines.back(), c.line);
    EXPECT_EQ(p.text("label_status"), "Game Over!");
    EXPECT_TRUE(p.shown("panel_winner"));
    EXPECT_EQ(p.text("label_endsubtotal1"), "40");
    EXPECT_EQ(p.text("label_endbonus1"), "5");
    EXPECT_EQ(p.text("label_endtotal1"), "45");
    EXPECT_EQ(p.text("label_endname2"), "Bob");
    EXPECT_EQ(p.shown("button_start2"), c.startButtons);
    EXPECT_EQ(p.tally, c.tally);
    EXPECT_EQ(p.sounds.back(), "gameover");
  }
}

// The extra bonus plays "bonus" in place of the first update's "goodword", so two score updates
// give only one "goodword".
TEST(Words, TheExtraBonusSoundsOnceInsteadOfTheGoodWord) {
  Player p("Ann", 0);
  p.state.ownSlot = 1;
  p.receive(wire::startgame("Ann", 60, false, false));
  p.sounds.clear();
  p.receive(wire::extrabonus(1, 100, 150));
  p.receive(wire::updatescore(1, "absolute", {0, 0, 0, 0, 0, 0, 0, 0, 8, 100}));
  p.receive(wire::updatescore(1, "cat", {3, 0, 0, 0, 0, 0, 0, 0, 11, 100}));
  EXPECT_EQ(p.sounds, (Lines{"bonus", "goodword"}));
  // The seat row shows the 150 from the extra-bonus message.
  EXPECT_EQ(p.seats->control("label_score", 1)->text(), "150");
  EXPECT_EQ(p.text("label_theirscore10"), "100");
  EXPECT_EQ(p.text("label_length8"), "1");
  // Both score updates count as words, so the count reaches 2.
  EXPECT_EQ(p.text("label_wordcount"), "Word Count: 2");
}

TEST(Simultaneous, AnotherSeatsChoiceReachesItsRowsButNotTheTurnCard) {
  Player p("Ann", 0);
  p.state.ownSlot = 1;
  // Bob starts a simultaneous match, which adds a second system line saying everyone plays at
  // once.
  p.receive(wire::startgame("Bob", 60, false, true));
  EXPECT_EQ(p.lines, (Lines{"Bob has started a game.", "Everyone will play at the same time."}));
  p.receive(wire::nextplayer(1, 1));
  p.receive(wire::updatescore(1, "cat", {3, 0, 0, 0, 0, 0, 0, 0, 3, 0}));
  p.sounds.clear();
  // Seat 2's choice fills its seat row and its finish line, while Ann's own turn card keeps its 3
  // and its "--" rows and no sound is played.
  p.receive(wire::hisscore(2, 10, 4, 10));
  EXPECT_EQ(p.seats->control("label_score", 2)->text(), "10");
  EXPECT_EQ(p.seats->control("label_bonus", 2)->text(), "+10");
  EXPECT_EQ(p.text("label_finishcat2"), "6 or 7 Letters");
  EXPECT_EQ(p.text("label_finishscore2"), "10 points");
  EXPECT_EQ(p.text("label_turnscore1"), "3");
  EXPECT_EQ(p.text("label_turnscore4"), "--");
  EXPECT_TRUE(p.sounds.empty());
  // Only Ann's own choice blanks the unchosen rows of her card and plays "clickcat".
  p.receive(wire::hisscore(1, 3, 1, 3));
  EXPECT_EQ(p.text("label_turnscore1"), "3");
  EXPECT_EQ(p.text("label_turnscore4"), "");
  EXPECT_EQ(p.sounds, (Lines{"clickcat"}));
  EXPECT_EQ(p.text("label_theirscore1"), "3");
}

TEST(Spectator, ViewsSeatOnesCardFromTheMatchStart) {
  Player p("Eve", 0);
  p.state.ownSlot = 6;
  p.seats->nameLabel(1)->setText("Ann");
  // Bots are on, so seat 2 is filled and shown under the name "Rezu", and a spectator views seat 1
  // from the match's start.
  p.receive(wire::startgame("Ann", 60, true, false));
  EXPECT_EQ(p.cards().viewedSeat(), 1);
  EXPECT_EQ(p.seats->nameLabel(2)->text(), "Rezu");
  EXPECT_TRUE(p.seats->nameLabel(2)->isVisibleTo(p.seats));
  // Seat 1's choice appears on the spectator's card in rows 2 and 12.
  p.receive(wire::hisscore(1, 7, 2, 7));
  EXPECT_EQ(p.text("label_theirscore2"), "7");
  EXPECT_EQ(p.text("label_theirscore12"), "7");
}

// The hint box starts with the tooltip "ok"; a y of 3 falls in the first row, and a y of 128 (9 ×
// 14 + 2) in the row for an 8-letter word.
TEST(Hints, TheViewedCardExplainsTheRowUnderThePointer) {
  Player p("Ann", 0);
  EXPECT_EQ(p.w<QWidget>("PaintBox_hints")->toolTip(), "ok");
  p.cards().PaintBox_hintsMouseMove(3);
  EXPECT_EQ(p.w<QWidget>("PaintBox_hints")->toolTip(),
            "Score points for every three letter word you create.");
  p.cards().PaintBox_hintsMouseMove(9 * 14 + 2);
  EXPECT_EQ(p.w<QWidget>("PaintBox_hints")->toolTip(), "Score for a 8 letter word.");
  p.cards().PaintBox_hintsMouseMove(500);  // below every row: unchanged
  EXPECT_EQ(p.w<QWidget>("PaintBox_hints")->toolTip(), "Score for a 8 letter word.");
}

}  // namespace
