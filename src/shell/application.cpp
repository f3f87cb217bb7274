#include "application.h"

#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <QTimer>

#include "net/app_error.h"
#include "ui/app_icon.h"

namespace quillax {

namespace {

// The window a box belongs to. Window managers keep a dialog above the
// window it belongs to, but a window of the stay-on-top layer (the lobby
// download window, the spy list) covers a dialog of any other window.
QWidget* ownerForBox() {
  QWidget* active = QApplication::activeWindow();
  auto onTop = [](QWidget* w) {
    return w && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  if (onTop(active)) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (onTop(w)) return w;
  return active;
}

// Every box of the game is made here. It belongs to the topmost window and
// stays on top itself, so nothing can hide it while its modal loop holds
// every other window's buttons; once shown it comes forward and takes the
// keyboard.
int runBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           const std::function<void(QMessageBox&)>& addButtons = {}) {
  QMessageBox box(icon, QStringLiteral("Quillax!"), text, buttons, ownerForBox());
  if (addButtons) addButtons(box);
  // A box as narrow as "Game is full" would cut its own title short.
  box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 180px; }"));
  // After the modality: setting a message box's modality resets its flags.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  return box.exec();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  nameApplication();
  // The desktop matches the windows to the installed entry and its icon.
  setDesktopFileName(QStringLiteral("com.velmar.Quillax"));
  setWindowIcon(ui::appIcon());
  setAppErrorHandler(showErrorBox);
}

void nameApplication() {
  // No display name: Qt would append it to every window title the desktop
  // shows (" — Quillax!"), and the titles are exactly the windows' captions.
  QCoreApplication::setApplicationName(QStringLiteral("Quillax!"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void showErrorBox(const std::string& message) {
  runBox(QMessageBox::Critical, QString::fromUtf8(message.data(), static_cast<int>(message.size())),
         QMessageBox::Ok);
}

void showMessageBox(const QString& text) { runBox(QMessageBox::Information, text, QMessageBox::Ok); }

bool offerAction(const QString& text, const QString& action) {
  QAbstractButton* chosen = nullptr;
  QAbstractButton* act = nullptr;
  runBox(QMessageBox::Information, text, QMessageBox::NoButton, [&](QMessageBox& box) {
    act = box.addButton(action, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Close);
    box.setDefaultButton(qobject_cast<QPushButton*>(act));
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* b) { chosen = b; });
  });
  return chosen && chosen == act;
}

bool askYesNo(const QString& question) {
  return runBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace quillax
