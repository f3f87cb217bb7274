#include "small_windows.h"

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "net/app_error.h"
#include "ui/flat_button.h"
#include "ui/palette.h"
#include "ui/tiled_background.h"

namespace quillax {

TiledDialog::TiledDialog(const QString& caption, const QString& title, QSize size,
                         QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  resize(size);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 10, 12, 10);
  auto* heading = new QLabel(title, this);
  heading->setObjectName("label_title");
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 3);
  heading->setFont(f);
  QPalette pal = heading->palette();
  pal.setColor(QPalette::WindowText, ui::kAccent);
  heading->setPalette(pal);
  outer->addWidget(heading);
  body_ = new QWidget(this);
  outer->addWidget(body_, 1);
  auto* done = new ui::FlatButton(QStringLiteral("Done"), this);
  done->setObjectName("button_done");
  done->setFixedSize(80, 26);
  outer->addWidget(done, 0, Qt::AlignRight);
  connect(done, &QPushButton::clicked, this, &QDialog::close);
}

QLabel* TiledDialog::addNote(const QString& text) {
  auto* v = qobject_cast<QVBoxLayout*>(body_->layout());
  if (!v) {
    v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->addStretch();
  }
  auto* l = new QLabel(text, body_);
  l->setWordWrap(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::kInk);
  l->setPalette(pal);
  v->insertWidget(v->count() - 1, l);  // above the stretch
  return l;
}

QPushButton* TiledDialog::setFootButton(const QString& name, const QString& text,
                                        std::function<void()> action) {
  auto* button = findChild<QPushButton*>("button_done");
  button->setObjectName(name);
  button->setText(text);
  disconnect(button, nullptr, this, nullptr);
  connect(button, &QPushButton::clicked, this, [action] { guarded(action); });
  return button;
}

void TiledDialog::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawTiledPixmap(event->rect(), ui::backgroundTile(), event->rect().topLeft());
}

Tkeysettings::Tkeysettings(QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax! - Key Settings"), QStringLiteral("Action keys"),
                  {360, 260}, parent) {
  setObjectName("keysettings");
  addNote(QStringLiteral("Roll: 6   Shuffle: Space   Submit: Enter   "
                                   "Clear: 1   Type in chat: Tab"));
}

Tspylist::Tspylist(QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Spys"), QStringLiteral("Spy List"), {220, 260},
                  parent) {
  setObjectName("spylist");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* v = new QVBoxLayout(body());
  v->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(body());
  list_->setObjectName("listbox_spys");
  list_->setProperty("tag", -1);
  v->addWidget(list_);
  auto* menu = new QMenu(list_);
  menu->setObjectName("popup_spys");
  kick_ = menu->addAction(QStringLiteral("Remove From Game"));
  kick_->setObjectName("popup_kickhim");
  kick_->setEnabled(false);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(list_->mapToGlobal(at)); });
}

void Tspylist::addEntry(const std::string& entry) {
  list_->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
}

QListWidgetItem* Tspylist::findEntry(const std::string& entry) const {
  auto found = list_->findItems(
      QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())), Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

bool Tspylist::removeEntry(const std::string& entry) {
  QListWidgetItem* item = findEntry(entry);
  if (!item) return false;
  delete list_->takeItem(list_->row(item));
  return true;
}

void Tspylist::enableKick(bool enabled) { kick_->setEnabled(enabled); }

}  // namespace quillax
