#include "shell/about_window.h"

#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QPushButton>

#include "net/app_error.h"
#include "net/wire.h"
#include "ui/link_label.h"
#include "ui/palette.h"
#include "ui/pictures.h"

namespace quillax {

// Read from the system date on each call, so the label shows the year at the time the window is
// built.
QString currentYear() { return QString::number(QDate::currentDate().year()); }

Tabout::Tabout(std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - About"), QString(), {340, 220}, parent),
      openUrl_(std::move(openUrl)) {
  setObjectName("about");
  setFixedSize(340, 220);
  findChild<QWidget*>("label_title")->hide();  // the logo is the heading
  auto* done = setFootButton(QStringLiteral("Button1"), QStringLiteral("Done"),
                             [this] { Button1Click(); });
  done->setDefault(true);

  auto* grid = new QGridLayout(body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(4);
  auto* logo = new ui::LinkLabel(QString(), body());
  logo->setObjectName("image_logo");
  logo->setPixmap(ui::logoPicture(220, 52));
  logo->setToolTip(QString::fromLatin1(kMakerPage));
  grid->addWidget(logo, 0, 0, 1, 2, Qt::AlignHCenter);

  auto* blurb = new QLabel(QStringLiteral("A word-dice game for up to four players."), body());
  blurb->setAlignment(Qt::AlignCenter);
  grid->addWidget(blurb, 1, 0, 1, 2);

  // "Version 1.0.8.2": the first part is what the client reports at login.
  auto* versionRow = new QHBoxLayout;
  versionRow->setSpacing(0);
  versionRow->addStretch();
  versionRow->addWidget(new QLabel(QStringLiteral("Version "), body()));
  // Two labels with zero spacing read as one string; both byte strings are converted as Latin-1
  // with explicit lengths, since a string_view need not end in a null.
  auto* version = new QLabel(QString::fromLatin1(wire::kVersion.data(),
                                                 static_cast<qsizetype>(wire::kVersion.size())),
                             body());
  version->setObjectName("version");
  versionRow->addWidget(version);
  auto* build = new QLabel(QStringLiteral(".") + QString::fromLatin1(kBuildNumber.data(),
                                     static_cast<qsizetype>(kBuildNumber.size())),
                           body());
  build->setObjectName("version2");
  versionRow->addWidget(build);
  versionRow->addStretch();
  grid->addLayout(versionRow, 2, 0, 1, 2);

  auto* maker = new QLabel(QStringLiteral("Velmar Games"), body());
  maker->setObjectName("label_maker");
  QFont bold = maker->font();
  bold.setBold(true);
  maker->setFont(bold);
  auto* makerRow = new QHBoxLayout;
  makerRow->setSpacing(4);
  makerRow->addStretch();
  makerRow->addWidget(new QLabel(QStringLiteral("\u00A9"), body()));
  auto* year = new QLabel(currentYear(), body());
  year->setObjectName("label_year");
  makerRow->addWidget(year);
  makerRow->addWidget(maker);
  makerRow->addStretch();
  grid->addLayout(makerRow, 3, 0, 1, 2);

  auto* url = new ui::LinkLabel(QString::fromLatin1(kMakerPage), body());
  url->setObjectName("label_url");
  grid->addWidget(url, 4, 0, 1, 2, Qt::AlignHCenter);
  grid->setRowStretch(5, 1);

  // Both labels share one handler, run inside guarded in the same way Application::notify runs
  // every event.
  for (ui::LinkLabel* link : {logo, url})
    connect(link, &ui::LinkLabel::clicked, this, [this] { guarded([this] { label_urlClick(); }); });
}

void Tabout::label_urlClick() {
  QUrl page(QString::fromLatin1(kMakerPage));
  // An empty function falls back to QDesktopServices; the opener's bool result is not used.
  if (openUrl_) {
    openUrl_(page);
  } else {
    QDesktopServices::openUrl(page);
  }
}

void Tabout::showEvent(QShowEvent* event) {
  TiledDialog::showEvent(event);
  // Runs after the base class has shown the dialog and centres it on the parent's frame on every
  // show; without a parent the dialog is not moved.
  if (QWidget* main = parentWidget())
    move(main->frameGeometry().center() - rect().center());
}

}  // namespace quillax
