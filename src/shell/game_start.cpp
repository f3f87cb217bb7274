/*
 * Builds the host's match-options window and sends the start request from it. The constructor lays
 * out a creation-time spin box and two picture check boxes, each box's tag (0 or 1) being its
 * ticked state. A click toggles a box's tag, and changebox sets it from outside. On Start the
 * window may first ask for confirmation, then sends the spin box text and both tags as one start
 * message through services_.send, hides, and saves settings.
 */
#include "game_start.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "net/wire.h"
#include "ui/flat_button.h"
#include "ui/picture_check.h"

namespace quillax {

Tgamestart::Tgamestart(Services services, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Game Start"), QStringLiteral("Game Options"),
                  {280, 210}, parent),
      services_(std::move(services)) {
  setObjectName("gamestart");
  setFixedSize(280, 210);
  // The frame's foot button is the start button here.
  auto* start = setFootButton(QStringLiteral("button_start"), QStringLiteral("Start"),
                              [this] { button_startClick(); });
  // The static_cast relies on setFootButton handing back a ui::FlatButton; the accent marks Start
  // as the main action.
  static_cast<ui::FlatButton*>(start)->setAccent(true);

  auto* grid = new QGridLayout(body());
  grid->addWidget(new QLabel(QStringLiteral("Creation Time:"), body()), 0, 0);
  creationTime_ = new QSpinBox(body());
  creationTime_->setObjectName("edit_creationtime");
  // From 60 in steps of 5, the arrows give 65, 70 and so on up to 120, or 55 and 50 down to 45,
  // and they stop at either end.
  creationTime_->setRange(45, 120);  // held to the range, in steps of 5
  creationTime_->setSingleStep(5);
  creationTime_->setValue(60);
  // An empty suffix keeps text() to the bare number, which button_startClick sends as is.
  creationTime_->setSuffix(QString());
  // With the line edit read-only, typing cannot leave partial or out-of-range text behind, so
  // text() always holds a value the arrows produced.
  creationTime_->findChild<QLineEdit*>()->setReadOnly(true);  // arrows only
  grid->addWidget(creationTime_, 0, 1);

  const struct {
    const char* caption;
    const char* name;
    int start;
  } boxes[] = {{"All Play At Once:", "image_allplay", 0}, {"Allow Rezu to Play", "image_bot", 1}};
  int row = 1;
  for (const auto& b : boxes) {
    grid->addWidget(new QLabel(QString::fromLatin1(b.caption), body()), row, 0);
    auto* box = new ui::PictureCheckBox(body());
    box->setObjectName(QString::fromLatin1(b.name));
    // The starting tags are 0 for "All Play At Once" (unticked) and 1 for the bot box (ticked).
    box->setTag(b.start);
    // Both boxes route to image_botClick, which toggles whichever box was clicked.
    connect(box, &ui::PictureCheckBox::clicked, this, [this, box] { image_botClick(box); });
    grid->addWidget(box, row++, 1);
  }
  // The stretch on the row after the last box (row 3) keeps the three option rows packed at the
  // top.
  grid->setRowStretch(row, 1);
}

void Tgamestart::changebox(const QString& name, int state) {
  if (auto* box = findChild<ui::PictureCheckBox*>(name)) box->setTag(state);
}

// A tag of 1 becomes 0, and any other value becomes 1.
void Tgamestart::image_botClick(ui::PictureCheckBox* box) { box->setTag(box->tag() == 1 ? 0 : 1); }

void Tgamestart::button_startClick() {
  // The question is asked only when both callbacks are set and matchRunning returns true.
  // Answering no returns before anything is sent. An empty confirm lets the start go ahead without
  // asking.
  if (services_.matchRunning && services_.matchRunning() && services_.confirm &&
      !services_.confirm(QStringLiteral("A match is running. Start a new one? Everyone's "
                                        "scores go back to 0.")))
    return;
  // The lookup uses the object names set in the constructor, and the tag is sent as decimal text,
  // so a ticked box gives "1".
  auto tagOf = [this](const char* name) {
    return std::to_string(findChild<ui::PictureCheckBox*>(name)->tag());
  };
  // The argument order is fixed: own name, creation time (for example "60"), then the bot tag,
  // then the all-play tag.
  services_.send(wire::startgame(services_.ownName(), creationTime_->text().toStdString(),
                                 tagOf("image_bot"), tagOf("image_allplay")));
  hide();
  if (services_.saveSettings) services_.saveSettings();
}

}  // namespace quillax
