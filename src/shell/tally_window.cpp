/*
 * Shows and keeps the player's tally. Row 0 of the table holds the own totals; rows 1 and up are
 * followed players, shown as tallied_ rows 0 and up. The table is loaded when the window is built
 * and saved after each change. addgame refills the current-game checklist from currentPlayers.
 * Ticking a player there follows them; unticking a followed player drops their row after
 * confirmation. updating_ is set around each programmatic check change, so the itemChanged
 * handlers react only to the player's clicks.
 */
#include "shell/tally_window.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "net/app_error.h"
#include "shell/application.h"
#include "tally/tally_file.h"
#include "ui/flat_button.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"

namespace quillax {
namespace {

QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Each label is coloured through its palette, not a style sheet.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, bool bold = false) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::kInk);
  l->setPalette(pal);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// A titled card whose contents sit in a grid below the title band.
QGridLayout* card(QWidget* parent, const QString& title, ui::FlatPanel** out = nullptr) {
  auto* panel = new ui::FlatPanel(parent);
  panel->setTitle(title);
  auto* grid = new QGridLayout(panel);
  // The top margin leaves room for the panel's title band plus 6 pixels.
  grid->setContentsMargins(10, ui::FlatPanel::kTitleHeight + 6, 10, 8);
  grid->setVerticalSpacing(4);
  if (out) *out = panel;
  return grid;
}

QListWidget* list(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setStyleSheet(QStringLiteral(
      "QListWidget { background: rgb(255, 253, 247); border: 1px solid rgb(200, 188, 170); }"
      "QListWidget::item:selected { background: rgb(255, 236, 190); color: rgb(52, 44, 36); }"));
  return l;
}

}  // namespace

Ttallylist::Ttallylist(Services services, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Tally List"), QStringLiteral("Your Tally"),
                  {520, 370}, parent),
      services_(std::move(services)) {
  setObjectName("tallylist");

  // The top row holds the two cards; the second row holds the two lists and takes all extra
  // height.
  auto* grid = new QGridLayout(body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);

  QGridLayout* mine = card(body(), QStringLiteral("Your Total Tally"));
  const struct {
    const char* caption;
    const char* name;
    bool hidden;
  } own[] = {{"Total Games:", "mylabel_1", false},
             {"Your Wins:", "mylabel_2", false},
             {"Var3:", "mylabel_3", true},
             {"Var4:", "mylabel_4", true}};
  // Builds four caption and value pairs named mylabel_1 to mylabel_4. The last two are hidden but
  // still built, so loadtally's lookups by name find all four.
  for (int i = 0; i < 4; ++i) {
    QLabel* caption = addLabel(mine->parentWidget(), nullptr, QString::fromLatin1(own[i].caption));
    QLabel* value = addLabel(mine->parentWidget(), own[i].name, QStringLiteral("0"), true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setVisible(!own[i].hidden);
    value->setVisible(!own[i].hidden);
    mine->addWidget(caption, i, 0);
    mine->addWidget(value, i, 1);
  }
  grid->addWidget(mine->parentWidget(), 0, 0);

  // How to use the lists, where the card has room below the two counts.
  QLabel* hint = addLabel(mine->parentWidget(), nullptr,
                          QStringLiteral("Tick a player of the current game to follow them. "
                                         "Untick a followed player to drop their tally."));
  hint->setWordWrap(true);
  QFont small = hint->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  hint->setFont(small);
  // The hint spans both columns in row 4, below the count rows; the stretch in row 5 pushes
  // everything up.
  mine->addWidget(hint, 4, 0, 1, 2);
  mine->setRowStretch(5, 1);

  auto* current = new QVBoxLayout;
  current->addWidget(addLabel(body(), nullptr, QStringLiteral("Players In Current Game"), true));
  checklist_ = list(body(), "checklist");
  current->addWidget(checklist_);
  grid->addLayout(current, 1, 0);

  auto* followed = new QVBoxLayout;
  followed->addWidget(addLabel(body(), nullptr, QStringLiteral("Players Being Tallied"), true));
  tallied_ = list(body(), "listbox_tally");
  followed->addWidget(tallied_);
  grid->addLayout(followed, 1, 1);

  ui::FlatPanel* his = nullptr;
  QGridLayout* figures = card(body(), QString(), &his);
  // This card has no title, so these margins replace the title-band offset set by card().
  figures->setContentsMargins(10, 8, 10, 8);
  QLabel* top = addLabel(his, "label_hisnametop", QStringLiteral("XX's Tally"), true);
  QPalette accent = top->palette();
  accent.setColor(QPalette::WindowText, ui::kAccent);
  top->setPalette(accent);
  figures->addWidget(top, 0, 0, 1, 3);
  figures->addWidget(addLabel(his, nullptr, QStringLiteral("Total"), true), 1, 1, Qt::AlignRight);
  figures->addWidget(addLabel(his, nullptr, QStringLiteral("Session"), true), 1, 2, Qt::AlignRight);
  // The nullptr entry is the opponent's wins row. Its caption, label_hisname, is rewritten by
  // showOpponent with the shown name.
  const char* rows[] = {"Number of Games:", nullptr, "Your Wins:", "Neither Won:"};
  for (int i = 0; i < 4; ++i) {
    QLabel* caption = rows[i] ? addLabel(his, nullptr, QString::fromLatin1(rows[i]))
                              : addLabel(his, "label_hisname", QStringLiteral("XX Wins:"));
    figures->addWidget(caption, i + 2, 0);
    for (int half = 0; half < 2; ++half) {
      // The total column gets label_1 to label_4 and the session column label_5 to label_8. For
      // example, i=2 ("Your Wins:") gives label_3 and label_7. showOpponent fills label_c from
      // cell c of the shown row.
      QByteArray name = "label_" + QByteArray::number(i + 1 + 4 * half);
      QLabel* value = addLabel(his, name.constData(), QStringLiteral("0"), true);
      value->setMinimumWidth(56);
      value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      figures->addWidget(value, i + 2, 1 + half);
    }
  }
  figures->setColumnStretch(0, 1);
  figures->setRowStretch(6, 1);
  grid->addWidget(his, 0, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  // "Reset Tally" shares the foot row with "Done".
  auto* done = findChild<QPushButton*>("button_done");
  // The base constructor's outer layout is a QVBoxLayout, so the cast holds. Done is taken out and
  // re-added at the right end of the new foot row.
  auto* outer = static_cast<QVBoxLayout*>(layout());
  outer->removeWidget(done);
  auto* foot = new QHBoxLayout;
  auto* reset = new ui::FlatButton(QStringLiteral("Reset Tally"), this);
  reset->setObjectName("button_reset");
  reset->setFixedSize(100, 26);
  foot->addWidget(reset);
  foot->addStretch();
  foot->addWidget(done);
  outer->addLayout(foot);

  connect(reset, &QPushButton::clicked, this, [this] { guarded([this] { button_resetClick(); }); });
  // Skipped while updating_ is set, so refills and undone ticks do not re-enter the handler.
  connect(checklist_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!updating_) guarded([&] { checklistClickCheck(item); });
  });
  connect(tallied_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!updating_) guarded([&] { listbox_tallyClickCheck(item); });
  });
  // With no current row the index is -1. listbox_tallyClick turns it into row 0, which
  // showOpponent shows as "XX" with zeros.
  connect(tallied_, &QListWidget::currentRowChanged, this,
          [this](int index) { guarded([&] { listbox_tallyClick(index); }); });

  // Runs last because loadtally and showOpponent find the labels by name.
  load();
}

Ttallylist::~Ttallylist() {
  // At the program's end the chat may be gone already; the log line stays.
  services_.tell = nullptr;
  if (unsaved_) save();
}

QString Ttallylist::filePath() const {
  // An empty folder means no file: load starts from an empty table, and save only marks it
  // unsaved.
  if (services_.folder.isEmpty()) return {};
  return QDir(services_.folder).filePath(QString::fromLatin1(kTallyFileName));
}

void Ttallylist::load() {
  if (!filePath().isEmpty()) {
    const std::string path = filePath().toStdString();
    try {
      loadTallyFile(table_, path);
    } catch (const std::exception& e) {
      // The table keeps what was read and is written at the next change; the
      // damaged file goes aside first, so the history it may still hold is
      // never overwritten. Shown once the window set exists.
      std::string message = e.what();
      try {
        message += "\nThe damaged tally was kept as " + moveDamagedTallyAside(path) + ".";
      } catch (const std::exception& move) {
        // Makes every later save return early, while unsaved_ stays true.
        writable_ = false;
        message += std::string("\n") + move.what() + "; the tally is not saved in this session.";
      }
      unsaved_ = true;
      // Queued through the event loop, so the report comes after construction has finished.
      QTimer::singleShot(0, this, [message] { reportAppError(message); });
    }
  }
  // Runs whether the file loaded, failed or is absent.
  table_.startSession();
  loadtally();
}

void Ttallylist::save() {
  // Set before the attempt, so a skipped or failed write leaves it true and the destructor tries
  // again.
  unsaved_ = true;
  if (filePath().isEmpty() || !writable_) return;
  try {
    saveTallyFile(table_, filePath().toStdString());
    unsaved_ = false;
    // Cleared so that a later failure is told to the player again.
    toldSaveFailure_ = false;
  } catch (const std::exception& e) {
    // A tally that cannot be written must not interrupt play: the player is
    // told once, and the next change, or the program's end, tries again.
    qWarning("%s", e.what());
    if (!toldSaveFailure_ && services_.tell) services_.tell(e.what());
    toldSaveFailure_ = true;
  }
}

void Ttallylist::loadtally() {
  for (int i = 1; i <= 4; ++i)
    findChild<QLabel*>(QStringLiteral("mylabel_%1").arg(i))->setText(qs(table_.cell(i, 0)));
  // Clearing and refilling emit itemChanged, which updating_ keeps from reaching
  // listbox_tallyClickCheck.
  updating_ = true;
  tallied_->clear();
  // Table row r becomes list row r-1, the mapping that listbox_tallyClick and
  // listbox_tallyClickCheck undo with +1.
  for (int r = 1; r < table_.rowCount(); ++r) {
    auto* item = new QListWidgetItem(qs(table_.name(r)), tallied_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  updating_ = false;
  showOpponent(-1);
}

void Ttallylist::showOpponent(int row) {
  // Row 0 holds the own totals, so only 1 to rowCount-1 is an opponent; any other row shows zeros
  // and "XX".
  bool shown = row >= 1 && row < table_.rowCount();
  for (int c = 1; c <= 8; ++c)
    findChild<QLabel*>(QStringLiteral("label_%1").arg(c))
        ->setText(shown ? qs(table_.cell(c, row)) : QStringLiteral("0"));
  QString name = shown ? qs(table_.name(row)) : QStringLiteral("XX");
  findChild<QLabel*>("label_hisname")->setText(name + QStringLiteral(" Wins:"));
  findChild<QLabel*>("label_hisnametop")->setText(name + QStringLiteral("'s Tally"));
}

bool Ttallylist::confirm(const QString& question) {
  // An injected confirm replaces the askYesNo question box.
  if (services_.confirm) return services_.confirm(question);
  return askYesNo(question);
}

void Ttallylist::loadchecklist() {
  updating_ = true;
  checklist_->clear();
  std::vector<std::string> players;
  if (services_.currentPlayers) players = services_.currentPlayers();
  for (const std::string& name : players) {
    auto* item = new QListWidgetItem(qs(name), checklist_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // findRow above 0 means a followed row; row 0 holds the own totals.
    item->setCheckState(table_.findRow(name) > 0 ? Qt::Checked : Qt::Unchecked);
  }
  updating_ = false;
}

void Ttallylist::addgame(const std::string& winner) {
  // Refilled first, so the players counted are those of the current game at this moment.
  loadchecklist();
  std::vector<std::string> present;
  for (int i = 0; i < checklist_->count(); ++i)
    present.push_back(checklist_->item(i)->text().toStdString());
  table_.addgame(present, winner);
  // Only the two visible own counts are refreshed here.
  for (int i = 1; i <= 2; ++i)
    findChild<QLabel*>(QStringLiteral("mylabel_%1").arg(i))->setText(qs(table_.cell(i, 0)));
  // currentRow -1 becomes row 0, which shows the empty card.
  showOpponent(tallied_->currentRow() + 1);
  save();
}

void Ttallylist::checklistClickCheck(QListWidgetItem* item) {
  // Unticking a current player changes nothing in the tally.
  if (item->checkState() != Qt::Checked) return;
  std::string name = item->text().toStdString();
  // Already followed: the tick stays and nothing is added.
  if (table_.findRow(name) > 0) return;
  updating_ = true;
  // A negative result from follow leaves the table unchanged; the tick is undone under updating_
  // so this handler is not re-entered.
  if (table_.follow(name) < 0) {
    item->setCheckState(Qt::Unchecked);
    updating_ = false;
    return;
  }
  auto* added = new QListWidgetItem(item->text(), tallied_);
  added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
  added->setCheckState(Qt::Checked);
  updating_ = false;
  save();
}

void Ttallylist::listbox_tallyClickCheck(QListWidgetItem* item) {
  if (item->checkState() == Qt::Checked) return;
  const QString name = item->text();
  if (!confirm(QStringLiteral("This will delete ") + name +
               QStringLiteral("'s Tally, Are you want to delete it?"))) {
    // Declined: the tick is put back quietly and the table is untouched.
    updating_ = true;
    item->setCheckState(Qt::Checked);
    updating_ = false;
    return;
  }
  int index = tallied_->row(item);
  // List row `index` is table row index+1.
  table_.drop(index + 1);
  updating_ = true;
  delete tallied_->takeItem(index);
  // The current match's list must not claim a follow that is gone.
  for (QListWidgetItem* player : checklist_->findItems(name, Qt::MatchFixedString))
    player->setCheckState(Qt::Unchecked);
  updating_ = false;
  showOpponent(tallied_->currentRow() + 1);
  save();
}

void Ttallylist::listbox_tallyClick(int index) { showOpponent(index + 1); }

void Ttallylist::button_resetClick() {
  if (!confirm(QStringLiteral("Are you sure you want to reset the Tally?"))) return;
  table_.reset();
  loadtally();
  updating_ = true;
  // After a reset nobody is followed, so every tick in the current-game list is cleared.
  for (int i = 0; i < checklist_->count(); ++i) checklist_->item(i)->setCheckState(Qt::Unchecked);
  updating_ = false;
  save();
}

}  // namespace quillax
