// The main window's menu bar.
#include <QActionGroup>
#include <QMenuBar>

#include "client/game_board.h"
#include "client/rack.h"
#include "client/session.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "shell/phrases_window.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/small_windows.h"
#include "shell/tally_window.h"

#if QUILLAX_HAVE_HOST
#include "host/tserver.h"
#endif

namespace quillax {

namespace {

QAction* item(QMenu* menu, const char* name, const QString& text, bool checkable = false) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  a->setCheckable(checkable);
  return a;
}

// A submenu of mutually exclusive choices, each carrying its value as a tag.
QMenu* choices(QMenu* parent, const char* name, const QString& text,
               std::initializer_list<std::pair<const char*, int>> options, int checkedTag) {
  QMenu* sub = parent->addMenu(text);
  sub->setObjectName(QString::fromLatin1(name));
  auto* group = new QActionGroup(sub);
  for (const auto& [caption, tag] : options) {
    QAction* a = sub->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(caption));
    a->setCheckable(true);
    a->setProperty("tag", tag);
    a->setChecked(tag == checkedTag);
    group->addAction(a);
  }
  return sub;
}

void showWindow(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

void Tchat::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  QAction* start = item(file, "StartGame1", QStringLiteral("Start Game"));
  start->setEnabled(false);  // until this copy hosts
  connect(start, &QAction::triggered, this, [this] { guarded([this] { button_startClick(); }); });
  file->addSeparator();
  connect(item(file, "Exit1", QStringLiteral("Exit")), &QAction::triggered, this, &QWidget::close);

  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  // The sound switches and the custom letter layout take effect once the
  // sounds and the rack are in; the items are here, enabled, from the start.
  item(options, "PlaySounds1", QStringLiteral("Play Sounds"), true)->setChecked(true);
  item(options, "PlayerPhraseSounds1", QStringLiteral("Player Phrase Sounds"), true)
      ->setChecked(true);
  choices(options, "TurnSound", QStringLiteral("Turn Sound"), {{"Classic", 1}, {"New", 2}}, 1);
  QMenu* speed = choices(options, "BotSpeed", QStringLiteral("Bot Speed"),
                         {{"Slow", 1500}, {"Normal", 1100}, {"Fast", 750}}, 1100);
  for (QAction* a : speed->actions()) {
    connect(a, &QAction::triggered, this, [this, a] {
#if QUILLAX_HAVE_HOST
      static_cast<TServer*>(server_.get())->setBotSpeed(a->property("tag").toInt());
#else
      (void)a;
#endif
    });
  }
  QAction* custom = item(options, "UseCustomLetterPositioning1",
                         QStringLiteral("Use Custom Letter Positioning"), true);
  custom->setChecked(state_.useCustomLayout);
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
  QAction* justWatch = item(options, "JustWatch1", QStringLiteral("Just Watch"), true);
  // The tick follows the host's announcement, never the click itself.
  connect(justWatch, &QAction::triggered, justWatch,
          [justWatch](bool checked) { justWatch->setChecked(!checked); });

  QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
  connect(item(view, "ViewTally1", QStringLiteral("View Tally")), &QAction::triggered, this,
          [this] {
            loadchecklist();
            showWindow(tallylist_);
          });
  connect(item(view, "SpyList1", QStringLiteral("Spy List")), &QAction::triggered, this,
          [this] { showWindow(spylist_); });
  connect(item(view, "PrhaseList1", QStringLiteral("Phrase List")), &QAction::triggered, this,
          [this] { phrases_->open(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  QAction* content = item(help, "Content1", QStringLiteral("Content"));
  content->setShortcut(QKeySequence(Qt::Key_F1));
  connect(content, &QAction::triggered, this, [this] { showWindow(help_); });
  connect(item(help, "About1", QStringLiteral("About")), &QAction::triggered, this,
          [this] { showWindow(about_); });
}

}  // namespace quillax
