#include "game_board.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "client/clock_cards.h"
#include "client/rack.h"
#include "client/results.h"
#include "net/app_error.h"

namespace quillax {

GameBoard::GameBoard(GameContext context, QWidget* board)
    : context_(std::move(context)), board_(board) {
  rack_ = new Rack(context_, board);
  cards_ = new ClockCards(context_, *rack_, board);
  results_ = new Results(context_, *rack_, *cards_, board);
  // Every key of the window passes here first, whichever control has focus.
  qApp->installEventFilter(this);
}

GameBoard::~GameBoard() {
  // The parts are children of the board and go with it; their handlers must
  // not outlive the context they read.
  delete results_;
  delete cards_;
  delete rack_;
}

void GameBoard::setManualClocks(bool manual) {
  rack_->setManualClocks(manual);
  cards_->setManualClocks(manual);
}

int GameBoard::virtualKey(const QKeyEvent& key) {
  int k = key.key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
    return k;  // Qt's codes for these are their characters, as the virtual keys are
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
  }
  // The main keyboard's plus key is "=" unshifted on many layouts; the
  // number pad's plus is a key of its own.
  if (k == Qt::Key_Plus || k == Qt::Key_Equal)
    return key.modifiers() & Qt::KeypadModifier ? (k == Qt::Key_Plus ? 107 : -1) : 187;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  return -1;
}

bool GameBoard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != board_->window()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys with Ctrl or Alt are the menus' and the chat's shortcuts; but Ctrl
  // and Alt themselves may be action keys, and some platforms report their
  // own press as already holding them.
  int code = virtualKey(*key);
  bool modifierKey = code == 16 || code == 17 || code == 18;
  if (!modifierKey && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  bool consumed = false;
  guarded([&] { consumed = rack_->FormShortCut(code); });
  if (consumed) return true;
  // While typing in chat, text typed with the caret elsewhere (the chat
  // view, a button) goes into the chat line rather than nowhere.
  QWidget* line = context_.hooks.chatLine ? context_.hooks.chatLine() : nullptr;
  if (!line || widget == line || rack_->typingMode() != 1 || key->text().isEmpty() ||
      key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  line->setFocus(Qt::OtherFocusReason);
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                 key->count());
  QApplication::sendEvent(line, &copy);
  return true;
}

}  // namespace quillax
