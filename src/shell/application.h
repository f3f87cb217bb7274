#pragma once
#include <QApplication>

namespace quillax {

// The game's application object. Its notify() is the last line of defence:
// an exception thrown by any widget or timer handler is shown to the player
// and the event loop carries on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows one error in a message box (the game's default error handling).
void showErrorBox(const std::string& message);

}  // namespace quillax
