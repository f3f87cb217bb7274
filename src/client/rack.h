#pragma once
// The letter rack: ten dice on panel_letters, the word row along its foot,
// the dice cup and its throw marks, and the buttons and keys that play them.
// The rack never judges a word; it sends die positions and the host spells,
// checks and scores them.
#include <QObject>
#include <QString>

#include <array>
#include <string_view>
#include <vector>

#include "client/game_context.h"

class QLabel;
class QPushButton;
class QWidget;
class QKeyEvent;
class QMouseEvent;


namespace quillax {

namespace ui {
class PictureCheckBox;
}

class Rack : public QObject {
 public:
  static constexpr int kDice = 10;
  static constexpr int kPlaces = 8;
  static constexpr int kLayouts = 7;  // built in; layout 0 is the custom one
  static constexpr int kWordTop = 204;
  static constexpr int kCupFrameMs = 100;
  static int wordLeft(int place) { return 46 * place - 40; }

  struct Spot {
    int top = 0;
    int left = 0;
  };
  // Rack spots of the built-in layouts 1..7, die 1..10 (index 0 unused).
  static Spot builtInSpot(int layout, int die);

  Rack(GameContext& game, QWidget* board);

  // --- message handlers ----------------------------------------------------
  void theletters(std::string_view fields);
  void clickletter(std::string_view fields);
  void unclickletter(std::string_view fields);
  void clearthem(std::string_view fields);

  // --- the player's actions ----------------------------------------------------
  void image_cupMouseUp();
  void letter_10MouseUp(int die, Qt::MouseButton button);
  void letter_9MouseDown(int die, Qt::MouseButton button);
  void letter_3MouseMove(int die, QPoint pointer);       // pointer in the die's coordinates
  void Image12MouseMove(QPoint pointer);                 // pointer in rack coordinates
  void Image12MouseUp(Qt::MouseButton button);
  void button_submitClick() { pressenter(); }
  void button_clearClick();
  void button_shuffleClick() { shufflethem(); }
  void checkbox_typingClick() { settyping(); }
  void UseCustomLetterPositioning1Click();
  // The main window sees every key first; true when the rack consumed it.
  bool FormShortCut(int virtualKey);

  // --- used by the clock and cards and the results ----------------------------
  void clearword();
  void settyping();
  int typingMode() const;
  void setTypingTag(int tag);
  void pressenter();
  void shufflethem();
  void saveposarray();
  void showCup();  // shows and animates
  void hideCup();  // hides and stops
  bool cupRunning() const { return cupTimer_.running(); }
  void cupTick();  // one frame of the cup's animation
  int cupFrame() const { return cupFrame_; }
  bool notRolled() const { return notRolled_; }
  // The not-rolled mark, kept as the cup's tag too.
  void setNotRolled(bool on);
  void hideThrowMarks();
  void blankDice();
  // A die dealt afresh: face, used flag cleared, back to its rack spot.
  void placeDie(int die, int face);
  void setLayout(int layout) { layout_ = layout; }
  int layout() const { return layout_; }
  void setManualClocks(bool manual) { cupTimer_.setManual(manual); }

  // --- read by tests and by the other parts -------------------------------------
  int wordLength() const { return length_; }
  int wordPlace(int place) const { return places_[place - 1]; }
  int face(int die) const { return faces_[die - 1]; }
  bool used(int die) const { return used_[die - 1]; }
  int dragged() const { return dragged_; }
  QLabel* die(int d) const { return dice_[d - 1]; }
  Spot rackSpot(int die) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void adddie(int die);
  void takeBack();
  void moveTo(int die, Spot spot);
  int checkforletter(int code) const;
  void drop();
  // The button of a drag came up: a die that was moved keeps its new spot;
  // one only pressed goes back to where it lay.
  void endDrag();
  // A try that is not sent: the sound, and why in the status line.
  void refuse(const QString& why);
  QString missingText() const;
  bool rolled() const { return !notRolled_; }
  bool mayPick() const { return game_.ownTurn() && rolled() && !game_.watching(); }
  // Keys follow the typing mode: the caret goes into the chat line while it
  // is 1 and leaves it while it is 0.
  void applyTyping();

  GameContext& game_;
  QWidget* rack_ = nullptr;
  QLabel* image12_ = nullptr;
  QLabel* cup_ = nullptr;
  std::array<QLabel*, kDice> dice_{};
  std::array<QLabel*, 3> throwMarks_{};
  QPushButton* submit_ = nullptr;
  ui::PictureCheckBox* typing_ = nullptr;
  std::array<int, kDice> faces_{};
  std::array<bool, kDice> used_{};
  std::array<int, kPlaces> places_{};
  int length_ = 0;
  // Letters typed into this word that no free die could take; while there
  // are any the word is refused. missingCode_ is the first of them.
  int missing_ = 0;
  int missingCode_ = 0;
  int layout_ = 1;
  int dragged_ = 0;
  bool dragMoved_ = false;  // the dragged die has followed the pointer
  bool notRolled_ = true;
  int cupFrame_ = 0;
  TickTimer cupTimer_;
};

}  // namespace quillax
