#include "application.h"

#include <QMessageBox>

#include "net/app_error.h"

namespace quillax {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Quillax!");
  setApplicationDisplayName("Quillax!");
  setAppErrorHandler(showErrorBox);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void showErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillax!"),
                  QString::fromUtf8(message.data(), static_cast<int>(message.size())),
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace quillax
