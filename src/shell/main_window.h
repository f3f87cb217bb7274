#pragma once
#include <QMainWindow>

namespace quillax {

// The main window. The board, the seats and the chat pane are assembled into
// it from their own parts.
class Tchat : public QMainWindow {
  Q_OBJECT
 public:
  explicit Tchat(QWidget* parent = nullptr);
};

}  // namespace quillax
