// Plays a solo match and one round of All Play At Once through the real
// window on a real display, and photographs the screen at each stage:
//   xvfb-run -a -s "-screen 0 780x580x24" board_tour <folder>
// Not a test: a way to look at the board as a player sees it.
#include <QApplication>
#include <QProcess>

#include <cstdio>

#include "solo_driver.h"
#include "support/fake_host.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::SoloDriver;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  Tchat* shown = nullptr;
  auto shoot = [&](const char* name) {
    // The driver's own catch-up lines are no part of the picture.
    shown->chat().clearMainChat();
    shown->chat().systemLine("Welcome to Quillax!");
    quillax::test::pumpFor(300);  // let the window paint
    QString path = folder + QStringLiteral("/screenshot-%1.png").arg(QLatin1String(name));
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    std::printf("%s\n", qPrintable(path));
  };

  TchatOptions o;
  o.port = quillax::test::freeLoopbackPort();
  o.messageBox = [](const QString&) {};
  o.openUrl = [](const QUrl&) { return true; };
  Tchat window(std::move(o));
  static_cast<TServer&>(window.server()).setRandomSeed(5);
  shown = &window;
  SoloDriver driver(window);
  window.move(0, 0);
  if (!driver.connect()) return 1;
  if (QWidget* download = window.findChild<QWidget*>("download")) download->hide();

  int turns = 0, choices = 0;
  driver.onStage = [&](SoloDriver::Stage stage) {
    if (stage == SoloDriver::Stage::WordsAccepted && ++turns == 4) {
      // A word half spelt, as it lies while the player thinks.
      auto* board = window.findChild<QWidget*>("panel_letters");
      for (int die : {4, 9})
        QTest::mouseClick(board->findChild<QWidget*>(QStringLiteral("letter_%1").arg(die)),
                          Qt::LeftButton);
      shoot("turn");
      QTest::keyClick(window.findChild<QWidget*>("panel_board"), Qt::Key_1);  // the clear key
    }
    if (stage == SoloDriver::Stage::Choosing && ++choices == 4) shoot("choice");
  };
  driver.start(45, false);
  auto* result = window.findChild<QWidget*>("panel_winner");
  if (!driver.playUntil([&] { return result->isVisible(); })) return 2;
  shoot("result");

  driver.onStage = nullptr;
  driver.start(45, true);
  auto* round = window.findChild<QWidget*>("panel_finishround");
  if (!driver.playUntil([&] { return round->isVisible(); })) return 3;
  shoot("round");
  return 0;
}
