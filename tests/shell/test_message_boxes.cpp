// The game's message boxes come in front of every window, the stay-on-top
// lobby download window included, and take the keyboard; window titles are
// the windows' own captions, with nothing added for the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "shell/application.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::pumpUntil;

namespace {

struct Seen {
  bool onTop = false;
  bool active = false;
  bool keysInside = false;
  QWidget* owner = nullptr;  // the window the desktop keeps it above
};

// Looks at the box that `show` opens once it is up, then answers it with a
// key press, as a player would.
Seen whenTheBoxIsUp(const std::function<void()>& show, int key) {
  Seen seen;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(pumpUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.owner = box->parentWidget();
    seen.active = pumpUntil([box] { return QApplication::activeWindow() == box; });
    QWidget* keys = QApplication::focusWidget();
    seen.keysInside = keys && box->isAncestorOf(keys);
    QTest::keyClick(keys ? keys : box, static_cast<Qt::Key>(key));
  });
  show();
  return seen;
}

TEST(MessageBoxes, EveryBoxComesInFrontOfAStayOnTopWindowAndTakesTheKeys) {
  // The game's main window, and the lobby download window's kind of window
  // over it; the box belongs to the one on top even when the other is active.
  QWidget game;
  game.resize(400, 300);
  game.show();
  QWidget lobby;
  lobby.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  lobby.resize(300, 200);
  lobby.show();
  lobby.activateWindow();
  ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &lobby; }));

  Seen info = whenTheBoxIsUp([] { showMessageBox(QStringLiteral("Game is full")); }, Qt::Key_Return);
  EXPECT_TRUE(info.onTop);
  EXPECT_EQ(info.owner, &lobby);
  EXPECT_TRUE(info.active);
  EXPECT_TRUE(info.keysInside);

  bool yes = true;
  Seen question = whenTheBoxIsUp([&] { yes = askYesNo(QStringLiteral("Sure?")); }, Qt::Key_Escape);
  EXPECT_TRUE(question.onTop);
  EXPECT_EQ(question.owner, &lobby);
  EXPECT_TRUE(question.active);
  EXPECT_FALSE(yes);  // Escape answers No

  game.activateWindow();
  ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &game; }));
  Seen error = whenTheBoxIsUp([] { showErrorBox("Send - Socket Not Connected"); }, Qt::Key_Return);
  EXPECT_TRUE(error.onTop);
  EXPECT_EQ(error.owner, &lobby);
  EXPECT_TRUE(error.keysInside);
}

TEST(Titles, TheDesktopGetsTheCaptionWithNothingAppended) {
  // Qt appends an application display name, when one is set, to every title
  // it hands the desktop (" — Quillax!" on X11). Unset, the display name
  // follows the application name, which is how a test can see it is unset.
  QString before = QCoreApplication::applicationName();
  nameApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), "Quillax!");
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
  QCoreApplication::setApplicationName(before);
}

}  // namespace
