#pragma once
// Plays the own seat of a solo game through the main window, as a player
// would: the roll key, words typed with the letter keys, a click on the
// first open row of the turn card. Every clock is ticked by hand: the
// host's turn clock every 10 steps, the computer's every 11 (1100 ms).
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/clock_cards.h"
#include "client/game_board.h"
#include "client/rack.h"
#include "client/session.h"
#include "dict/tdictn.h"
#include "host/tserver.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "support/pump.h"
#include "ui/chat_view.h"

namespace quillax::test {

class SoloDriver {
 public:
  // Moments a caller may want to look at.
  enum class Stage { WordsAccepted, Choosing };

  explicit SoloDriver(Tchat& window)
      : window_(window), server_(static_cast<TServer&>(window.server())),
        game_(*window.session().game()), board_(window.findChild<QWidget*>("panel_board")),
        dict_([](const std::string&) {}) {
    server_.setManualClocks(true);
    game_.setManualClocks(true);
    // The own requests are counted against their allowance in virtual time.
    const auto begin = Allowance::Clock::now();
    server_.setAllowanceClock([this, begin] { return begin + std::chrono::milliseconds(100) * steps_; });
  }

  // Shows the window and waits for the own login.
  bool connect() {
    window_.show();
    return pumpUntil([&] {
      serve();
      return chat().contains("You are Connected.");
    });
  }

  void start(int seconds, bool simultaneous) {
    window_.session().send(wire::startgame("You", seconds, true, simultaneous));
    catchUp();
  }

  // Plays until `done` holds (at most `maxSteps` steps); false if it never did.
  bool playUntil(const std::function<bool()>& done, int maxSteps = 30000) {
    const ClientState& state = window_.state();
    for (int step = 0; step < maxSteps && !done(); ++step, ++steps_) {
      if (server_.computertimerActive() && ++sinceComputer_ >= 11) {
        sinceComputer_ = 0;
        server_.computertimerTimer();
      }
      if (!server_.computertimerActive()) sinceComputer_ = 0;
      if (step % 10 != 0) continue;
      catchUp();
      Rack& rack = game_.rack();
      bool ownTurn = state.activeSeat == state.ownSlot;
      if (!ownTurn) rolled_ = false;
      if (ownTurn && !rolled_ && server_.state().timerPhase == kPhaseTurn) {
        QTest::keyClick(board_, Qt::Key_6);  // the roll key
        rolled_ = true;
        typed_ = false;
        catchUp();
      }
      if (ownTurn && !rack.notRolled() && !typed_) {
        for (const std::string& w : wordsOnRack(2)) {
          QTest::keyClicks(board_, QString::fromStdString(w).toUpper());
          QTest::keyClick(board_, Qt::Key_Return);
          ++wordsTyped;
        }
        typed_ = true;
        catchUp();
        if (onStage) onStage(Stage::WordsAccepted);
      }
      if (window_.findChild<QLabel*>("image_arrow")->isVisible()) {
        if (onStage) onStage(Stage::Choosing);
        chooseFirstOpenRow();
        catchUp();
      }
      server_.timer1Timer();
      if (game_.cards().clockRunning()) game_.cards().turntimeTimer();
    }
    return done();
  }

  std::function<void(Stage)> onStage;
  int wordsTyped = 0;
  int choices = 0;

 private:
  long steps_ = 0;  // virtual time, 100 ms a step
  QString chat() const { return window_.chat().view()->document()->toPlainText(); }
  void serve() {
    while (server_.queuedMessages() > 0) server_.socktimerTimer();
  }
  // Returns once everything sent so far has been carried out on both sides.
  void catchUp() {
    std::string mark = "~mark" + std::to_string(++marks_);
    window_.session().send(wire::chat(window_.state().ownSlot, mark));
    pumpUntil([&] {
      serve();
      return chat().contains(QString::fromStdString(mark + " "));
    });
  }

  // Up to `limit` three-letter words spelt from distinct dice.
  std::vector<std::string> wordsOnRack(std::size_t limit) const {
    const Rack& rack = game_.rack();
    std::vector<std::string> found;
    std::set<std::string> seen;
    for (int a = 1; a <= 10; ++a)
      for (int b = 1; b <= 10; ++b)
        for (int c = 1; c <= 10 && found.size() < limit; ++c) {
          if (a == b || b == c || a == c) continue;
          std::string w{char('a' + rack.face(a) - 1), char('a' + rack.face(b) - 1),
                        char('a' + rack.face(c) - 1)};
          if (seen.insert(w).second && dict_.Lookup(w)) found.push_back(w);
        }
    return found;
  }

  void chooseFirstOpenRow() {
    for (int k = 1; k <= 10; ++k) {
      auto* value = window_.findChild<QLabel*>(QStringLiteral("label_turnscore%1").arg(k));
      if (value->property("hint").toString() != "y") continue;
      QTest::mouseClick(window_.findChild<QWidget*>(QStringLiteral("box_select%1").arg(k)),
                        Qt::LeftButton);
      ++choices;
      return;
    }
  }

  Tchat& window_;
  TServer& server_;
  GameBoard& game_;
  QWidget* board_;
  TDictn dict_;
  int marks_ = 0;
  int sinceComputer_ = 0;
  bool rolled_ = false;
  bool typed_ = false;
};

}  // namespace quillax::test
