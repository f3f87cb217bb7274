/*
 * Builds the tiled dialog the smaller windows share. The constructor stacks a bold,
 * accent-coloured heading, a body widget that subclasses fill with their own layout, and a
 * right-aligned foot button named "button_done" that closes the dialog. setFootButton finds that
 * button by its object name and gives it a new name, text and action.
 */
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
  // Stretch 1 gives the body all spare height, so the heading and the foot button keep their
  // natural size when the dialog is resized.
  outer->addWidget(body_, 1);
  auto* done = new ui::FlatButton(QStringLiteral("Done"), this);
  done->setObjectName("button_done");
  done->setFixedSize(80, 26);
  outer->addWidget(done, 0, Qt::AlignRight);
  connect(done, &QPushButton::clicked, this, &QDialog::close);
}

QPushButton* TiledDialog::setFootButton(const QString& name, const QString& text,
                                        std::function<void()> action) {
  auto* button = findChild<QPushButton*>("button_done");
  button->setObjectName(name);
  button->setText(text);
  // Removes every connection from the button to this dialog, including the close made in the
  // constructor, so a click runs only `action`.
  disconnect(button, nullptr, this, nullptr);
  connect(button, &QPushButton::clicked, this, [action] { guarded(action); });
  return button;
}

void TiledDialog::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Passing the exposed rect's top-left as the pixmap offset keeps the tiles aligned to the
  // dialog's origin, so a partial repaint matches the tiles already on screen.
  p.drawTiledPixmap(event->rect(), ui::backgroundTile(), event->rect().topLeft());
}

}  // namespace quillax
