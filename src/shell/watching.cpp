/*
 * Turns the Just Watch switch and the seat-name menu into wire requests, and applies the host's
 * watching announcements. A click never changes what is shown: the tick is put back at once, and
 * only justwatching sets it, along with the system line and the seat's eyes image. Each time a
 * seat's menu opens, label_playername1ContextPopup prepares it and stores that seat's tag, which
 * every menu item then reads.
 */
#include "watching.h"

#include <QLabel>

#include "client/seat_rows.h"
#include "net/app_error.h"
#include "net/wire.h"

namespace quillax {

Spectators::Spectators(ClientState& state, SeatRows& seats, Services services,
                       QWidget* menuParent)
    : QObject(menuParent), state_(state), seats_(seats), services_(std::move(services)) {
  justWatch_ = new QAction(QStringLiteral("Just Watch"), this);
  justWatch_->setObjectName("JustWatch1");
  justWatch_->setCheckable(true);
  // The tick follows the host's announcement, never the click itself.
  connect(justWatch_, &QAction::triggered, this, [this](bool checked) {
    // triggered has already toggled the tick, so putting it back lets JustWatch1Click read the
    // state from before the click.
    justWatch_->setChecked(!checked);
    guarded([this] { JustWatch1Click(); });
  });

  popupKick_ = new QMenu(menuParent);
  popupKick_->setObjectName("popup_kick");
  popupKick_->setProperty("tag", 0);
  // Only View Score Card has no member to call; it goes to services_.viewScoreCard with the tag
  // stored when the menu opened.
  const struct {
    const char* name;
    const char* caption;
    void (Spectators::*click)();
  } items[] = {{"RemoveFromGame1", "Remove From Game", &Spectators::RemoveFromGame1Click},
               {"SettoJustWatch1", "Set to Just Watch", &Spectators::SettoJustWatch1Click},
               {"UnsetJustWatch1", "Unset Just Watch", &Spectators::UnsetJustWatch1Click},
               {"ViewScoreCard1", "View Score Card", nullptr}};
  for (const auto& it : items) {
    QAction* a = popupKick_->addAction(QString::fromLatin1(it.caption));
    a->setObjectName(QString::fromLatin1(it.name));
    auto click = it.click;
    connect(a, &QAction::triggered, this, [this, click] {
      guarded([this, click] {
        if (click) {
          (this->*click)();
        } else if (services_.viewScoreCard) {
          services_.viewScoreCard(popupKick_->property("tag").toInt());
        }
      });
    });
  }

  for (int seat = 1; seat <= SeatRows::kSeats; ++seat) {
    QLabel* label = seats_.nameLabel(seat);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is prepared for this seat before it pops up, so the enabled items and the stored
    // tag match the label clicked.
    connect(label, &QWidget::customContextMenuRequested, this, [this, label, seat](QPoint at) {
      label_playername1ContextPopup(seat);
      popupKick_->popup(label->mapToGlobal(at));
    });
  }
}

void Spectators::kicking(int target) {
  if (!state_.runsMatch()) return;
  services_.send(wire::kickhim(state_.ownSlot, target));
}

void Spectators::label_playername1ContextPopup(int seat) {
  for (const char* name : {"RemoveFromGame1", "SettoJustWatch1", "UnsetJustWatch1"})
    popupKick_->findChild<QAction*>(name)->setEnabled(state_.runsMatch());
  // A seat whose label shows kWaiting has no player to remove.
  if (seats_.nameLabel(seat)->text() == SeatRows::kWaiting)
    popupKick_->findChild<QAction*>("RemoveFromGame1")->setEnabled(false);
  // Every item reads this tag back as the seat it acts on.
  popupKick_->setProperty("tag", seats_.nameLabel(seat)->property("tag"));
}

void Spectators::RemoveFromGame1Click() { kicking(popupKick_->property("tag").toInt()); }

void Spectators::requestWatch(int flag) {
  int seat = popupKick_->property("tag").toInt();
  // A tag above seatCount names no seat of the current match, so nothing is sent.
  if (!state_.loggedIn || seat > state_.seatCount) return;
  services_.send(wire::justwatch(seat, flag));
}

void Spectators::JustWatch1Click() {
  if (!state_.loggedIn || !state_.isSeat(state_.ownSlot)) return;
  // The tick still shows the state before the click: ticked sends 2 to play again, unticked sends
  // 1 to watch.
  services_.send(wire::justwatch(state_.ownSlot, justWatch_->isChecked() ? 2 : 1));
}

void Spectators::justwatching(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  bool watch = r.rest() == "1";  // the flag is the message's last field, without a "+" after it
  // A missing number or one that is not a seat drops the whole announcement.
  if (!seat || !state_.isSeat(*seat)) return;
  // Only an announcement for the user's own seat moves the Just Watch tick.
  if (*seat == state_.ownSlot) justWatch_->setChecked(watch);
  std::string name = seats_.nameLabel(*seat)->text().toUtf8().toStdString();
  services_.systemLine(name + (watch ? " is just watching" : " is now playing again"));
  seats_.control("image_eyes", *seat)->setVisible(watch);
}

}  // namespace quillax
