#pragma once
// The ends of rounds and matches: the round panel with every seat's choice
// and words, the result panel with subtotals, bonuses, totals and the
// winner, and the snapshot that rebuilds the board for a player who arrives
// while a match runs.
#include <QObject>

#include <string_view>

#include "client/game_context.h"

class QWidget;

namespace quillax {

class ClockCards;
class Rack;

class Results : public QObject {
 public:
  Results(GameContext& game, Rack& rack, ClockCards& cards, QWidget* board);

  void postwords(std::string_view fields);
  void finishround(std::string_view fields);
  void winner(std::string_view fields);
  void gamestats(std::string_view fields);

 private:
  void buildRoundPanel(QWidget* board);
  void buildResultPanel(QWidget* board);
  // The board's start button and the result panel's.
  void showStartButtons(bool shown);

  GameContext& game_;
  Rack& rack_;
  ClockCards& cards_;
  QWidget* board_;
};

}  // namespace quillax
