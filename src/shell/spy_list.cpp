/*
 * Keeps the spectator list window. Entries are plain strings, added and removed by exact text.
 * Mouse moves over the list record the row under the pointer in the list's "tag" property, with -1
 * over empty space. The context menu's kick action reads that row, takes the number before the
 * first colon and passes it to the `kicking` callback. The kick item stays disabled until
 * enableKick turns it on.
 */
#include "spy_list.h"

#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "net/app_error.h"
#include "net/wire.h"

namespace quillax {

namespace {

QString fromBytes(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

Tspylist::Tspylist(std::function<void(int slot)> kicking, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Spys"), QStringLiteral("Spy List"), {220, 260},
                  parent),
      kicking_(std::move(kicking)) {
  setObjectName("spylist");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* v = new QVBoxLayout(body());
  v->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(body());
  list_->setObjectName("listbox_spys");
  // -1 means no row is under the mouse, so a kick before the first move does nothing.
  list_->setProperty("tag", -1);
  // Without tracking, move events arrive only while a button is held, and the tag would not follow
  // a plain hover.
  list_->setMouseTracking(true);
  // Item mouse events reach the viewport, not the list widget, so the filter sits there.
  list_->viewport()->installEventFilter(this);
  v->addWidget(list_);
  auto* menu = new QMenu(list_);
  menu->setObjectName("popup_spys");
  kick_ = menu->addAction(QStringLiteral("Remove From Game"));
  kick_->setObjectName("popup_kickhim");
  kick_->setEnabled(false);
  connect(kick_, &QAction::triggered, this, [this] { guarded([this] { popup_kickhimClick(); }); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(list_->viewport()->mapToGlobal(at)); });
}

bool Tspylist::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseMove)
    listbox_spysMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
  return TiledDialog::eventFilter(watched, event);
}

void Tspylist::listbox_spysMouseMove(const QPoint& at) {
  QListWidgetItem* item = list_->itemAt(at);
  list_->setProperty("tag", item ? list_->row(item) : -1);
}

void Tspylist::popup_kickhimClick() {
  int row = list_->property("tag").toInt();
  // Guards against a stale tag, since entries removed after the last move can leave it past the
  // end.
  if (row < 0 || row >= list_->count()) return;
  std::string entry = list_->item(row)->text().toUtf8().toStdString();
  // Example: "3: Ann" gives substr "3" and slot 3. Without a colon, find returns npos and the
  // whole entry goes to parseInt. An empty result calls nothing.
  auto slot = wire::parseInt(entry.substr(0, entry.find(':')));
  if (slot && kicking_) kicking_(*slot);
}

void Tspylist::addEntry(const std::string& entry) { list_->addItem(fromBytes(entry)); }

QListWidgetItem* Tspylist::findEntry(const std::string& entry) const {
  // With duplicate entries the first match is returned, so each removeEntry takes away one copy.
  auto found = list_->findItems(fromBytes(entry), Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

bool Tspylist::removeEntry(const std::string& entry) {
  QListWidgetItem* item = findEntry(entry);
  if (!item) return false;
  // takeItem only detaches the item, and the delete frees it.
  delete list_->takeItem(list_->row(item));
  return true;
}

void Tspylist::enableKick(bool enabled) { kick_->setEnabled(enabled); }

}  // namespace quillax
