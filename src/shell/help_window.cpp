#include "shell/help_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "net/app_error.h"
#include "shell/about_window.h"
#include "ui/flat_button.h"
#include "ui/palette.h"

namespace quillax {

Thelp::Thelp(std::function<void()> showAbout, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Help File"), QString(), {700, 500}, parent),
      showAbout_(std::move(showAbout)) {
  setObjectName("help");
  setMinimumSize(560, 400);
  // The frame's own title label is hidden because label_caption, set per topic, serves as the
  // heading.
  findChild<QWidget*>("label_title")->hide();  // the topic's caption is the heading

  auto* grid = new QGridLayout(body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(5);
  auto* heading = new QLabel(QStringLiteral("Topics"), body());
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  buttons->addWidget(heading);
  for (const auto& [tag, caption] : topics()) {
    auto* b = new ui::FlatButton(caption, body());
    b->setObjectName(QStringLiteral("SelButton%1").arg(tag));
    b->setProperty("tag", tag);
    b->setFixedSize(150, 28);
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The tag is read back from the button's "tag" property at click time, and the handler runs
      // inside guarded.
      guarded([this, b] { SelButton1Click(b->property("tag").toInt()); });
    });
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* year = new QLabel(currentYear(), body());
  year->setObjectName("label_year");
  auto* copyright = new QHBoxLayout;
  copyright->setSpacing(3);
  copyright->addWidget(new QLabel(QStringLiteral("\u00A9"), body()));
  copyright->addWidget(year);
  copyright->addWidget(new QLabel(QStringLiteral("Velmar Games"), body()));
  copyright->addStretch();
  buttons->addLayout(copyright);
  auto* about = new ui::FlatButton(QStringLiteral("About"), body());
  about->setObjectName("button_about");
  about->setFixedSize(150, 26);
  connect(about, &QPushButton::clicked, this, [this] { guarded([this] { button_aboutClick(); }); });
  buttons->addWidget(about);
  grid->addLayout(buttons, 0, 0, 2, 1);

  auto* caption = new QLabel(body());
  caption->setObjectName("label_caption");
  QFont big = caption->font();
  big.setBold(true);
  // The caption font is scaled by 1.35, so a 10-point font becomes 13.5 points.
  big.setPointSizeF(big.pointSizeF() * 1.35);
  caption->setFont(big);
  QPalette accent = caption->palette();
  accent.setColor(QPalette::WindowText, ui::kAccent);
  caption->setPalette(accent);
  grid->addWidget(caption, 0, 1);

  pages_ = new QStackedWidget(body());
  for (const auto& [tag, text] : topics()) {
    auto* memo = new QTextBrowser(pages_);
    memo->setObjectName(QStringLiteral("memo%1").arg(tag));
    // With setOpenLinks(false), clicking a link in a page does not navigate the browser away from
    // its page text.
    memo->setOpenLinks(false);
    memo->setHtml(page(tag));
    memo->setStyleSheet(QStringLiteral("QTextBrowser { background: rgb(255, 253, 247); "
                                       "border: 1px solid rgb(200, 188, 170); padding: 6px; }"));
    pages_->addWidget(memo);
  }
  grid->addWidget(pages_, 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  auto* done = findChild<QPushButton*>("button_done");
  // This removes every connection from Done to this dialog, whatever the frame had wired, so that
  // only button_doneClick (which hides the window) runs.
  disconnect(done, nullptr, this, nullptr);
  connect(done, &QPushButton::clicked, this, [this] { button_doneClick(); });

  // This call has to come after the pages and the caption exist, because SelButton1Click finds
  // them by name.
  SelButton1Click(1);  // "Overview" in front from the start
}

void Thelp::SelButton1Click(int tag) {
  auto* memo = pages_->findChild<QWidget*>(QStringLiteral("memo%1").arg(tag));
  auto* button = findChild<QPushButton*>(QStringLiteral("SelButton%1").arg(tag));
  // An unknown tag, or one without a button, leaves both the page and the caption unchanged.
  if (!memo || !button) return;
  pages_->setCurrentWidget(memo);
  findChild<QLabel*>("label_caption")->setText(button->text());
}

void Thelp::button_aboutClick() {
  if (showAbout_) showAbout_();
}

}  // namespace quillax
