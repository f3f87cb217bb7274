// The main window's menu bar.
#include <QActionGroup>
#include <QMenuBar>

#include <initializer_list>
#include <tuple>

#include "client/game_board.h"
#include "client/rack.h"
#include "client/session.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "shell/phrases_window.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/key_settings.h"
#include "shell/small_windows.h"
#include "shell/sounds.h"
#include "shell/watching.h"
#include "shell/spy_list.h"
#include "shell/tally_window.h"

#if QUILLAX_HAVE_HOST
#include "host/tserver.h"
#endif

namespace quillax {

namespace {

// Adds a plain or checkable item. Its object name lets other code find it, as processparams does
// with findChild for "StartGame1".
QAction* item(QMenu* menu, const char* name, const QString& text, bool checkable = false) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

// A submenu of mutually exclusive items, each carrying its value in the
// "tag" property; the menu's own "tag" holds the value now chosen.
template <class OnPick>
QMenu* choiceMenu(QMenu* parent, const char* name, const QString& caption,
                  std::initializer_list<std::tuple<const char*, const char*, int>> items, int chosen,
                  OnPick onPick) {
  // The menu's "tag" is set to `chosen` only here. A pick passes the action to onPick, and the
  // action's own "tag" holds the picked value.
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  menu->setProperty("tag", chosen);
  // A QActionGroup is exclusive by default, so checking one item unchecks the others.
  auto* group = new QActionGroup(menu);
  for (auto [objectName, text, tag] : items) {
    QAction* a = menu->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(objectName));
    a->setProperty("tag", tag);
    a->setCheckable(true);
    a->setChecked(tag == chosen);
    group->addAction(a);
    // The lambda copies the action pointer and onPick, so it stays valid after this call returns;
    // each pick runs through guarded.
    QObject::connect(a, &QAction::triggered, menu, [a, onPick] { guarded([&] { onPick(a); }); });
  }
  return menu;
}

// Shows, raises and activates the window, so one already open behind the main window comes
// forward.
void showWindow(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

// Menu handlers read the helper-window members only when triggered, so keysettings_, tallylist_
// and the others may still be unset here; createWindows runs after this. sounds_, chat_ and
// spectators_ are used at once and must already exist.
void Tchat::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  QAction* start = item(file, "StartGame1", QStringLiteral("Start Game"));
  start->setEnabled(false);  // until this copy hosts
  connect(start, &QAction::triggered, this, [this] { guarded([this] { button_startClick(); }); });
  file->addSeparator();
  // Exit goes through close, so closeEvent saves the placement as it does for any other close.
  connect(item(file, "Exit1", QStringLiteral("Exit")), &QAction::triggered, this, &QWidget::close);

  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  options->addAction(sounds_->playSoundsAction());
  options->addAction(sounds_->playerPhraseSoundsAction());
  options->addMenu(sounds_->turnSoundMenu());
  // Each speed carries its value as the item's tag. Normal (1100) starts checked, and Slow carries
  // the largest value.
  choiceMenu(options, "BotSpeed1", QStringLiteral("Bot Speed"),
             {{"Slow1", "Slow", 1500}, {"Normal1", "Normal", 1100}, {"Fast1", "Fast", 750}}, 1100,
             [this](QAction* a) { Fast1Click(a); });
  // The Skill values travel as ints in the tags, and the item for kDefaultSkill starts checked.
  choiceMenu(options, "BotSkill1", QStringLiteral("Bot Skill"),
             {{"Beginner1", "Beginner", static_cast<int>(Skill::Beginner)},
              {"SkillNormal1", "Normal", static_cast<int>(Skill::Normal)},
              {"Expert1", "Expert", static_cast<int>(Skill::Expert)}},
             static_cast<int>(kDefaultSkill), [this](QAction* a) { BotSkillClick(a); });
  QAction* custom = item(options, "UseCustomLetterPositioning1",
                         QStringLiteral("Use Custom Letter Positioning"), true);
  custom->setChecked(state_.useCustomLayout);
  // A checkable action flips its own check when clicked. After the rack's handler runs, the check
  // is therefore set back from state_.useCustomLayout, which may not have changed.
  connect(custom, &QAction::triggered, this, [this, custom] {
    guarded([this] { session_->game()->rack().UseCustomLetterPositioning1Click(); });
    custom->setChecked(state_.useCustomLayout);  // the state decides, not the click
  });
  connect(item(options, "SetKeyOptions1", QStringLiteral("Set Key Options")), &QAction::triggered,
          this, [this] { showWindow(keysettings_); });
  options->addSeparator();
  options->addAction(chat_->textColourAction());
  options->addMenu(chat_->textSizeMenu());
  options->addAction(chat_->scrollOffAction());
  options->addAction(chat_->clearAction());
  options->addSeparator();
  connect(item(options, "ResetScreenLocation1", QStringLiteral("Reset Screen Location")),
          &QAction::triggered, this, [this] { ResetScreenLocation1Click(); });
  options->addAction(spectators_->justWatchAction());

  QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
  connect(item(view, "ViewTally1", QStringLiteral("View Tally")), &QAction::triggered, this,
          [this] {
            // The tally is reloaded on each opening, before the window is shown.
            loadchecklist();
            showWindow(tallylist_);
          });
  connect(item(view, "SpyList1", QStringLiteral("Spy List")), &QAction::triggered, this,
          [this] { showWindow(spylist_); });
  connect(item(view, "PrhaseList1", QStringLiteral("Phrase List")), &QAction::triggered, this,
          [this] { phrases_->open(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  QAction* content = item(help, "Content1", QStringLiteral("Content"));
  // F1 triggers the same item as the menu entry.
  content->setShortcut(QKeySequence(Qt::Key_F1));
  connect(content, &QAction::triggered, this, [this] { showWindow(help_); });
  connect(item(help, "About1", QStringLiteral("About")), &QAction::triggered, this,
          [this] { showWindow(about_); });
}

}  // namespace quillax
