#pragma once
// The course of a match as the board shows it: who is up next, the get-ready
// countdown, the turn clock with its bar and warnings, the category choice,
// the words accepted or refused, and the two score cards (the turn card on
// the right, where the choice is made, and the viewed card on the left).
// The host decides everything; the clock here is display only.
#include <QObject>

#include <array>
#include <string_view>

#include "client/game_context.h"

class QLabel;
class QListWidget;
class QWidget;

namespace quillax {

class Rack;

class ClockCards : public QObject {
 public:
  static constexpr int kBarWidth = 226;
  static constexpr int kGetReadySeconds = 5;
  static constexpr int kChooseSeconds = 15;
  static constexpr int kOpen = -1;
  // Clock phases of this board: the get-ready countdown, and the turn or the
  // choice. A snapshot may leave any host phase 1..5 here.
  static constexpr int kPhaseTurn = 0;
  static constexpr int kPhaseGetReady = 4;

  // Twelve entries per seat: categories 1..10, the end bonus, the total.
  using Card = std::array<int, 12>;

  ClockCards(GameContext& game, Rack& rack, QWidget* board);

  // --- message handlers ----------------------------------------------------------
  void startthegame(std::string_view fields);
  void getnextplayer(std::string_view fields);
  void choosecat(std::string_view fields);
  void hisscore(std::string_view fields);
  void updatescore(std::string_view fields);
  void invalidword(std::string_view fields);
  void extrabonus(std::string_view fields);

  // --- window handlers ---------------------------------------------------------------
  void turntimeTimer();
  void box_select1Click(int category);
  void box_select1MouseMove(int category);
  void Image3MouseMove();
  void label_playername1Click(int seat) { viewCard(seat); }
  void ViewScoreCard1Click(int seat) { viewCard(seat); }
  void PaintBox_hintsMouseMove(int y);
  void clearall();

  // --- used by the results and the snapshot --------------------------------------
  int& entry(int seat, int k) { return cards_.at(static_cast<std::size_t>(seat - 1)).at(static_cast<std::size_t>(k - 1)); }
  int viewedSeat() const { return viewedSeat_; }
  void viewCard(int seat);
  // The own seat for a seated player, titled "Your"; seat 1 for a spectator,
  // titled with its player's name.
  // The card's values are left as they are.
  void viewDefault();
  // A seat's label_theirscore k when that seat is the viewed one.
  void showViewed(int seat, int k, const QString& text);
  int turnCardSeat() const { return turnCardSeat_; }
  void setTurnCardSeat(int seat);
  void fillTurnCard(int seat);
  void setStatus(const QString& text);
  void setRound(int round);
  void pointAt(int seat);  // the turn pointer and the turn card's title
  void setTurnLength(int seconds);
  int turnLength() const { return turnLength_; }
  int barStep() const { return barStep_; }
  void stopClock() { turntime_.stop(); }
  // The match is over: the clock stops and its text and bar go.
  void endClock();
  // Seat 2 shows the computer player when the match has one and the seat
  // is empty.
  void seatRezu();
  void startClock() { turntime_.start(); }
  bool clockRunning() const { return turntime_.running(); }
  void setSecondsLeft(int s) { secondsLeft_ = s; }
  int secondsLeft() const { return secondsLeft_; }
  void setPhase(int phase) { phase_ = phase; }
  int phase() const { return phase_; }
  void showGetReady();
  void setManualClocks(bool manual) { turntime_.setManual(manual); }
  int hoveredCategory() const { return hovered_; }
  QString seatName(int seat) const;
  // "Your" for the own seat, else the seat's name and "'s".
  QString cardTitle(int seat) const;

  static const char* categoryName(int category);  // as the round panel reads it

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTurnCard(QWidget* board);
  void buildViewedCard(QWidget* board);
  void buildClock(QWidget* board);
  QLabel* find(const QString& name) const;
  QLabel* numbered(const char* prefix, int n) const;
  void fixcheckmarks();
  void setValue(int category, const QString& text, const QColor& colour, int points);
  void clearOthersWord(int seat);
  void showTime(int seconds);

  GameContext& game_;
  Rack& rack_;
  QWidget* board_;
  std::array<Card, 4> cards_{};
  QListWidget* words_ = nullptr;
  TickTimer turntime_;
  int phase_ = kPhaseGetReady;
  int secondsLeft_ = 0;
  int turnLength_ = 60;
  int barStep_ = kBarWidth / 60;
  int viewedSeat_ = 0;
  int turnCardSeat_ = 0;
  int hovered_ = 0;
};

}  // namespace quillax
