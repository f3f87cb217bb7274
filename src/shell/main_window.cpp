#include "main_window.h"

#include <QMenuBar>

namespace quillax {

Tchat::Tchat(QWidget* parent) : QMainWindow(parent) {
  setObjectName("chat");
  setWindowTitle(QStringLiteral("Quillax "));
  auto* board = new QWidget(this);
  board->setObjectName("panel_board");
  board->setFixedSize(768, 524);
  setCentralWidget(board);
  menuBar()->addMenu(QStringLiteral("&Game"));
}

}  // namespace quillax
