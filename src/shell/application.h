#pragma once
#include <QApplication>

#include <string>

namespace quillax {

// The game's application object. Its notify() is the last line of defence:
// an exception thrown by any widget or timer handler is shown to the player
// and the event loop carries on.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Names the program for the desktop (window titles, the settings' owner).
void nameApplication();

// The game's message boxes: in front of every other window, holding the
// keyboard, modal until answered.
// Shows one error (the game's default error handling).
void showErrorBox(const std::string& message);
void showMessageBox(const QString& text);
// Tells `text` and offers `action` beside "Close"; true when the player
// chose the action.
bool offerAction(const QString& text, const QString& action);
// A Yes/No question; true for Yes.
bool askYesNo(const QString& question);

}  // namespace quillax
