/*
 * Shows a dialog offering three ways on: download and run the lobby's installer, close the dialog
 * to play solo, or start an installed lobby and end the game. The download runs through transfer_,
 * whose callbacks each run under guarded and drive the labels in turn: header lines, bytes so far,
 * the received size, and then the installer's path or a failure. Labels are found by object name
 * at every step, so those names must match between the constructor and the handlers. The
 * infolabel's "tag" property keeps the state: 0 before any download, 1 once one starts, and 2
 * after a failure or stop.
 */
#include "shell/download_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

#include "net/app_error.h"
#include "ui/advert_picture.h"
#include "ui/flat_button.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"

namespace quillax {
namespace {

// A word-wrapped label in the palette's ink colour; only labels the dialog looks up later get an
// object name.
QLabel* text(QWidget* parent, const QString& s, const char* name = nullptr) {
  auto* l = new QLabel(s, parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  l->setWordWrap(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::kInk);
  l->setPalette(pal);
  return l;
}

ui::FlatPanel* panel(QWidget* parent, const char* name, const QString& title) {
  auto* p = new ui::FlatPanel(parent);
  p->setObjectName(QString::fromLatin1(name));
  p->setTitle(title);
  return p;
}

QVBoxLayout* column(QWidget* panel) {
  auto* v = new QVBoxLayout(panel);
  // The top margin clears the panel's drawn title.
  v->setContentsMargins(12, ui::FlatPanel::kTitleHeight + 8, 12, 10);
  v->setSpacing(6);
  return v;
}

// Only the height is fixed; the width follows the layout.
ui::FlatButton* button(QWidget* parent, const char* name, const QString& caption, int height) {
  auto* b = new ui::FlatButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedHeight(height);
  return b;
}

}  // namespace

Tdownload::Tdownload(Services services, QWidget* parent)
    : TiledDialog(QStringLiteral("Download The Velmar Lobby"),
                  QStringLiteral("Play Quillax with others"), {724, 500}, parent),
      services_(std::move(services)),
      transfer_(http_, {[this](int lines) { guarded([&] { HttpCli1HeaderData(lines); }); },
                        [this](qint64 total) { guarded([&] { HttpCli1DocData(total); }); },
                        [this](qint64 size) { guarded([&] { fetched(size); }); },
                        [this](const QString& path) { guarded([&] { install(path); }); },
                        [this](const QString& reason, bool stopped) {
                          guarded([&] { failed(reason, stopped); });
                        }}) {
  setObjectName("download");
  // A tool window kept above the others.
  setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
  setFixedSize(724, 500);
  findChild<QPushButton*>("button_done")->hide();  // the panels' buttons say where to go

  // The download panel spans both columns of row 0, and solo and lobby sit side by side in row 1.
  // The 3 to 2 row stretch gives the download panel the larger share.
  auto* grid = new QGridLayout(body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(10);

  // Download.
  ui::FlatPanel* get = panel(body(), "panel_download", QStringLiteral("Download"));
  auto* getRow = new QHBoxLayout(get);
  getRow->setContentsMargins(12, ui::FlatPanel::kTitleHeight + 10, 12, 10);
  getRow->setSpacing(14);
  auto* advert = new QLabel(get);
  advert->setObjectName("image_advert");
  advert->setPixmap(ui::lobbyAdvertPicture(300, 200));
  getRow->addWidget(advert, 0, Qt::AlignTop);
  auto* getText = new QVBoxLayout;
  QLabel* pitch = text(get, QStringLiteral("Download The Velmar Lobby Now to play this  and other "
                                           "exciting games online with other players! "));
  QFont bigger = pitch->font();
  bigger.setPointSizeF(bigger.pointSizeF() * 1.15);
  pitch->setFont(bigger);
  getText->addWidget(pitch);
  ui::FlatButton* getButton =
      button(get, "getbutton", QStringLiteral("Download And Install The Velmar Lobby Now"), 36);
  getButton->setAccent(true);
  getText->addWidget(getButton);
  ui::FlatButton* abortButton = button(get, "abortbutton", QStringLiteral("Stop Download"), 26);
  abortButton->setEnabled(false);
  getText->addWidget(abortButton);
  QLabel* info = text(get, QString(), "infolabel");
  // Tag 0 means no download has been tried yet.
  info->setProperty("tag", 0);
  QFont bold = info->font();
  bold.setBold(true);
  info->setFont(bold);
  getText->addWidget(info);
  getText->addWidget(text(get, QString(), "infolabel3"));
  // Not in any layout; it only stores the file name that HttpCli1DocBegin and fetched read back.
  text(get, QString(), "infolabel2")->hide();  // the installer's file name
  getText->addStretch();
  getRow->addLayout(getText, 1);
  grid->addWidget(get, 0, 0, 1, 2);

  // Solo.
  ui::FlatPanel* solo = panel(body(), "panel_solo", QStringLiteral("Play Solo"));
  QVBoxLayout* soloColumn = column(solo);
  soloColumn->addWidget(text(solo, QStringLiteral("To proceed to the game without the ability to "
                                                  "play against others click the button below.")));
  ui::FlatButton* soloButton = button(solo, "Button1", QStringLiteral("Play Solo Game"), 30);
  // Enter presses Play Solo.
  soloButton->setDefault(true);
  soloColumn->addWidget(soloButton);
  QLabel* note = text(solo, QStringLiteral("Note: Even if you are playing offline, you will need "
                                           "to configure your FIREWALL to allow the game to "
                                           "access the internet components."));
  QFont smaller = note->font();
  smaller.setPointSizeF(smaller.pointSizeF() * 0.9);
  note->setFont(smaller);
  soloColumn->addWidget(note);
  soloColumn->addStretch();
  grid->addWidget(solo, 1, 0);

  // Lobby.
  ui::FlatPanel* lobby = panel(body(), "panel_lobby", QStringLiteral("Play Online"));
  QVBoxLayout* lobbyColumn = column(lobby);
  lobbyColumn->addWidget(text(lobby, QStringLiteral("If you already have The Velmar Lobby and you "
                                                    "wish to play with others then click the "
                                                    "button below to close this game and open "
                                                    "The Velmar Lobby.")));
  ui::FlatButton* lobbyButton = button(lobby, "Button2", QStringLiteral("Play with Others"), 30);
  lobbyColumn->addWidget(lobbyButton);
  lobbyColumn->addStretch();
  grid->addWidget(lobby, 1, 1);
  grid->setRowStretch(0, 3);
  grid->setRowStretch(1, 2);

  connect(getButton, &QPushButton::clicked, this, [this] { guarded([this] { getbuttonClick(); }); });
  connect(abortButton, &QPushButton::clicked, this,
          [this] { guarded([this] { abortbuttonClick(); }); });
  connect(soloButton, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
  connect(lobbyButton, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
}

Tdownload::~Tdownload() = default;  // the transfer stops without calling back

void Tdownload::showEvent(QShowEvent* event) {
  TiledDialog::showEvent(event);
  // Centred on the screen the dialog is on, each time it is shown.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QLabel* Tdownload::label(const char* name) const { return findChild<QLabel*>(name); }

int Tdownload::state() const { return label("infolabel")->property("tag").toInt(); }

void Tdownload::setState(int state) { label("infolabel")->setProperty("tag", state); }

// When services_.start is set, it replaces process launching. Otherwise the program is started
// detached, so it keeps running after the game exits; the result says whether it started.
bool Tdownload::start(const QString& program, const QStringList& args) {
  if (services_.start) return services_.start(program, args);
  return QProcess::startDetached(program, args);
}

void Tdownload::messageBox(const QString& text) {
  if (services_.messageBox) services_.messageBox(text);
}

void Tdownload::getbuttonClick() {
  if (transfer_.running()) return;  // one transfer at a time
  setState(1);
  // The file name is what follows the address's last "/".
  QString name = services_.address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
  // For an address ending in "/files/setup.run?v=2", the query is removed first and the name is
  // "setup.run". An address ending in "/" gives an empty name.
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  // This throw comes after setState(1) but before the buttons change, so the download button stays
  // enabled.
  if (name.isEmpty()) throw std::runtime_error("The download address names no file");
  label("infolabel2")->setText(name);
  findChild<QPushButton*>("getbutton")->setEnabled(false);
  findChild<QPushButton*>("abortbutton")->setEnabled(true);
  label("infolabel")->setText(QStringLiteral("Loading"));
  label("infolabel3")->clear();
  // The file is saved in services_.folder under the same name.
  transfer_.start(services_.address, QDir(services_.folder).filePath(name));
}

void Tdownload::HttpCli1HeaderData(int lines) {
  // One dot per header line, the status line included.
  QLabel* info = label("infolabel");
  // Eight header lines make "Loading........"; the first data callback replaces the dots with a
  // byte count.
  info->setText(info->text() + QString(lines, QLatin1Char('.')));
  HttpCli1DocBegin();
}

void Tdownload::HttpCli1DocBegin() {
  label("infolabel3")->setText(QStringLiteral("Downloading: ") + label("infolabel2")->text());
}

void Tdownload::HttpCli1DocData(qint64 total) {
  // Shows the running total received so far.
  label("infolabel")->setText(QString::number(total) + QStringLiteral(" bytes"));
}

void Tdownload::fetched(qint64 size) {
  label("infolabel")->setText(QStringLiteral("Received ") + QString::number(size) + QStringLiteral(" bytes"));
  // The Checking stage lasts until the transfer calls install or failed.
  label("infolabel3")->setText(QStringLiteral("Checking: ") + label("infolabel2")->text());
}

void Tdownload::idleButtons() {
  findChild<QPushButton*>("getbutton")->setEnabled(true);
  findChild<QPushButton*>("abortbutton")->setEnabled(false);
}

// The installer runs with kInstallerParameters. Once it has started, the game is ended through
// exitGame when that service is set. A failed start leaves the dialog open with the download
// button ready for another try.
void Tdownload::install(const QString& installer) {
  idleButtons();
  label("infolabel3")->setText(QStringLiteral("Installing"));
  if (!start(installer, kInstallerParameters)) {
    label("infolabel3")->setText(QStringLiteral("Not Installed"));
    messageBox(QStringLiteral("An Error has Occurred.\nThe installer could not be started: ") + installer);
    return;
  }
  if (services_.exitGame) services_.exitGame();
}

void Tdownload::failed(const QString& reason, bool stopped) {
  idleButtons();
  label("infolabel")->setText(QStringLiteral("Download Aborted"));
  // Both kinds of end reset the buttons and set state 2; a stop leaves infolabel3 showing what
  // abortbuttonClick wrote there.
  setState(2);
  // A stop is the player's own doing; anything else is told with its cause.
  if (!stopped) {
    label("infolabel3")->setText(QStringLiteral("Download Aborted"));
    messageBox(QStringLiteral("An Error has Occurred.\n") + reason);
  }
}

void Tdownload::abortbuttonClick() {
  // The labels come first: the transfer's own end follows at once and
  // reports "Download Aborted" over them.
  label("infolabel")->setText(QStringLiteral("Download has been aborted."));
  setState(2);
  label("infolabel3")->setText(QStringLiteral("Download Aborted"));
  transfer_.stop();
}

// The solo choice only closes the dialog.
void Tdownload::Button1Click() { close(); }

void Tdownload::Button2Click() {
  // An existing lobby program is started and the game is ended. Without one, the player is told to
  // open the lobby themselves and the game stays open.
  if (QFileInfo::exists(services_.lobbyPath)) {
    start(services_.lobbyPath, {});
    if (services_.exitGame) services_.exitGame();
    return;
  }
  messageBox(QStringLiteral("Please close the game and open the Velmar Lobby using the icon on "
                            "your desktop or using the your Window's start-up menu."));
}

}  // namespace quillax
