#pragma once
// The game side of the board: the rack, the clock and score cards, and the
// results, built on the main window's board and sharing one context. The
// main window's keys reach the rack through here before any control sees
// them.
#include <QObject>

#include <memory>

#include "client/game_context.h"

class QKeyEvent;
class QWidget;

namespace quillax {

class Rack;
class ClockCards;
class Results;

class GameBoard : public QObject {
 public:
  GameBoard(GameContext context, QWidget* board);
  ~GameBoard() override;

  Rack& rack() { return *rack_; }
  ClockCards& cards() { return *cards_; }
  Results& results() { return *results_; }
  GameContext& context() { return context_; }
  // Tests tick turntime and the cup by hand.
  void setManualClocks(bool manual);

  // The Windows-style virtual-key code of a key event (letters and digits
  // as their characters, 8 backspace, 9 tab, 13 enter, 16 shift, 17 ctrl,
  // 18 alt, 32 space, 187 the main keyboard's plus), -1 for a key without one.
  static int virtualKey(const QKeyEvent& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GameContext context_;
  QWidget* board_;
  Rack* rack_ = nullptr;
  ClockCards* cards_ = nullptr;
  Results* results_ = nullptr;
};

}  // namespace quillax
