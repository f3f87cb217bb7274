// The help and About windows: topics and pages, the key reference, the
// version and year, and the links.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "support/fake_host.h"

using namespace quillax;

namespace {

// Worked out when the tests load, so it is the year both windows should print now.
const QString kYear = QString::number(QDate::currentDate().year());

TEST(HelpWindow, EachTopicButtonBringsItsPageAndCaption) {
  int abouts = 0;
  Thelp help([&] { ++abouts; });
  EXPECT_EQ(help.windowTitle(), "Quillax - Help File");
  auto* pages = help.findChild<QStackedWidget*>();
  auto* caption = help.findChild<QLabel*>("label_caption");
  EXPECT_EQ(pages->currentWidget()->objectName(), "memo1");
  EXPECT_EQ(caption->text(), "Overview");
  EXPECT_EQ(help.findChild<QLabel*>("label_year")->text(), kYear);

  // Tags run 1 to 7 and then 11; each button's tag also names its page as "memo" plus the tag.
  const std::pair<int, const char*> topics[] = {
      {1, "Overview"},           {2, "Connecting"}, {3, "Game Play"}, {4, "Categories/Scoring"},
      {5, "Documentation"},      {6, "License"},    {7, "Options"},   {11, "The Lobby"}};
  for (auto [tag, text] : topics) {
    SCOPED_TRACE(text);
    auto* button = help.findChild<QPushButton*>(QStringLiteral("SelButton%1").arg(tag));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("tag").toInt(), tag);
    button->click();
    EXPECT_EQ(caption->text(), text);
    auto* memo = qobject_cast<QTextBrowser*>(pages->currentWidget());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->objectName(), QStringLiteral("memo%1").arg(tag));
    // Pages are checked only for length, more than 300 characters each.
    EXPECT_GT(memo->toPlainText().size(), 300) << "a page worth reading";
  }

  // The key reference ends the game play page and matches the default keys.
  QString play = help.findChild<QTextBrowser*>("memo3")->toPlainText();
  qsizetype at = play.indexOf("Quick reference");
  ASSERT_GE(at, 0);
  // simplified() folds line breaks and runs of spaces into single spaces, so each entry matches as
  // one line whatever the page layout.
  QString keys = play.mid(at).simplified();
  for (const char* line : {"1: Clear Word", "6: Roll Dice", "Space Bar: Shuffle Letters",
                           "Enter Key: Submit word", "Backspace Key: Remove last letter placed.",
                           "Tab Key: Toggle Typing in Chat"})
    EXPECT_TRUE(keys.contains(QString::fromLatin1(line))) << line << " in " << keys.toStdString();

  // The window is shown first so that the hiding done by Done can be seen.
  help.show();
  help.findChild<QPushButton*>("button_about")->click();
  EXPECT_EQ(abouts, 1);
  help.findChild<QPushButton*>("button_done")->click();
  EXPECT_FALSE(help.isVisible());
}

TEST(AboutWindow, VersionYearAndTheMakersPage) {
  std::vector<QUrl> opened;
  // Links go through this callback, so clicks are recorded instead of opened.
  Tabout about([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_EQ(about.windowTitle(), "Quillax - About");
  EXPECT_EQ(about.findChild<QLabel*>("version")->text(), "1.0.8");
  EXPECT_EQ(about.findChild<QLabel*>("version2")->text(), ".2");
  EXPECT_EQ(about.findChild<QLabel*>("label_year")->text(), kYear);
  about.show();
  QTest::mouseClick(about.findChild<QLabel*>("label_url"), Qt::LeftButton);
  // The address label and the logo both open the same page.
  QTest::mouseClick(about.findChild<QLabel*>("image_logo"), Qt::LeftButton);
  EXPECT_EQ(opened, (std::vector<QUrl>(2, QUrl(QString::fromLatin1(kMakerPage)))));
  about.findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, TheHelpWindowsAboutButtonShowsTheGamesAboutWindow) {
  TchatOptions o;
  // A name with no connection is enough to build the game window together with its help and About
  // windows.
  o.params = {"Ann"};  // no connection
  o.port = quillax::test::freeLoopbackPort();
  Tchat game(std::move(o));
  auto* help = game.findChild<QWidget*>("help");
  auto* about = game.findChild<QWidget*>("about");
  ASSERT_TRUE(help && about);
  // The help window's button shows the game's own About window, found by its object name "about".
  help->findChild<QPushButton*>("button_about")->click();
  EXPECT_TRUE(about->isVisible());
}

}  // namespace
