#include "shell/download_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

#include "net/app_error.h"
#include "ui/flat_button.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"

namespace quillax {
namespace {

// The advertisement: five dice spelling the lobby on a felt card.
QPixmap advertPicture(int width, int height) {
  QPixmap pm(width, height);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient felt(0, 0, 0, height);
  felt.setColorAt(0, QColor(52, 104, 78));
  felt.setColorAt(1, QColor(30, 70, 52));
  p.setPen(QPen(QColor(92, 62, 36), 3));
  p.setBrush(felt);
  p.drawRoundedRect(QRectF(1.5, 1.5, width - 3, height - 3), 10, 10);

  const QString word = QStringLiteral("LOBBY");
  constexpr int kDie = 38;
  const int gap = 8;
  int left = (width - word.size() * kDie - (word.size() - 1) * gap) / 2;
  QFont letter(QStringLiteral("DejaVu Serif"));
  letter.setPixelSize(24);
  letter.setBold(true);
  for (int i = 0; i < word.size(); ++i) {
    QRectF die(left + i * (kDie + gap), 34 + (i % 2) * 6, kDie, kDie);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(die.translated(2, 3), 7, 7);
    p.setPen(QPen(QColor(170, 150, 120), 1));
    p.setBrush(QColor(252, 246, 228));
    p.drawRoundedRect(die, 7, 7);
    p.setFont(letter);
    p.setPen(ui::kInk);
    p.drawText(die, Qt::AlignCenter, word.mid(i, 1));
  }
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(22);
  title.setBold(true);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(QColor(255, 236, 190));
  p.drawText(QRect(0, 96, width, 30), Qt::AlignCenter, QStringLiteral("The Velmar Lobby"));
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(13);
  p.setFont(small);
  p.setPen(QColor(235, 245, 235));
  p.drawText(QRect(10, 130, width - 20, 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Find players, chat at the tables\nand start a match in one click."));
  return pm;
}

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
  v->setContentsMargins(12, ui::FlatPanel::kTitleHeight + 8, 12, 10);
  v->setSpacing(6);
  return v;
}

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
      services_(std::move(services)) {
  setObjectName("download");
  setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
  setFixedSize(724, 500);
  findChild<QPushButton*>("button_done")->hide();  // the panels' buttons say where to go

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
  advert->setPixmap(advertPicture(300, 200));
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
  info->setProperty("tag", 0);
  QFont bold = info->font();
  bold.setBold(true);
  info->setFont(bold);
  getText->addWidget(info);
  getText->addWidget(text(get, QString(), "infolabel3"));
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

Tdownload::~Tdownload() {
  // A transfer still running must not call back into a half-destroyed window.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

void Tdownload::showEvent(QShowEvent* event) {
  TiledDialog::showEvent(event);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

QLabel* Tdownload::label(const char* name) const { return findChild<QLabel*>(name); }

int Tdownload::state() const { return label("infolabel")->property("tag").toInt(); }

void Tdownload::setState(int state) { label("infolabel")->setProperty("tag", state); }

bool Tdownload::start(const QString& program, const QStringList& args) {
  if (services_.start) return services_.start(program, args);
  return QProcess::startDetached(program, args);
}

void Tdownload::messageBox(const QString& text) {
  if (services_.messageBox) services_.messageBox(text);
}

void Tdownload::getbuttonClick() {
  if (reply_) return;  // one transfer at a time
  setState(1);
  // The file name is what follows the address's last "/".
  QString name = services_.address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  if (name.isEmpty()) throw std::runtime_error("The download address names no file");
  label("infolabel2")->setText(name);
  file_.setFileName(QDir(services_.folder).filePath(name));
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Cannot create " + file_.fileName().toStdString() + ": " +
                             file_.errorString().toStdString());
  received_ = 0;
  writeFailed_ = false;
  findChild<QPushButton*>("getbutton")->setEnabled(false);
  findChild<QPushButton*>("abortbutton")->setEnabled(true);
  label("infolabel")->setText(QStringLiteral("Loading"));
  label("infolabel3")->clear();

  QNetworkRequest request(services_.address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  reply_ = http_.get(request);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    guarded([this] {
      HttpCli1HeaderData();
      HttpCli1DocBegin();
    });
  });
  connect(reply_, &QNetworkReply::readyRead, this, [this] { guarded([this] { HttpCli1DocData(); }); });
  connect(reply_, &QNetworkReply::finished, this, [this] { guarded([this] { requestDone(); }); });
}

void Tdownload::HttpCli1HeaderData() {
  // One dot per header line, the status line included.
  int lines = 1 + static_cast<int>(reply_->rawHeaderPairs().size());
  QLabel* info = label("infolabel");
  info->setText(info->text() + QString(lines, QLatin1Char('.')));
}

void Tdownload::HttpCli1DocBegin() {
  label("infolabel3")->setText(QStringLiteral("Downloading: ") + label("infolabel2")->text());
}

void Tdownload::HttpCli1DocData() {
  QByteArray block = reply_->readAll();
  if (block.isEmpty()) return;
  if (file_.write(block) != block.size()) {
    // A disk that fills up is a failed transfer, never an installer to run.
    writeFailed_ = true;
    reply_->abort();
    return;
  }
  received_ += block.size();
  label("infolabel")->setText(QString::number(received_) + QStringLiteral(" bytes"));
}

void Tdownload::requestDone() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->deleteLater();
  bool ok = reply->error() == QNetworkReply::NoError && !writeFailed_;
  if (ok) {
    file_.write(reply->readAll());
    ok = file_.flush();
  }
  if (ok) {
    label("infolabel")->setText(QStringLiteral("Received ") + QString::number(file_.size()) +
                                QStringLiteral(" bytes"));
  } else {
    label("infolabel")->setText(QStringLiteral("Download Aborted"));
    setState(2);
  }
  findChild<QPushButton*>("getbutton")->setEnabled(true);
  findChild<QPushButton*>("abortbutton")->setEnabled(false);
  QString installer = file_.fileName();
  file_.close();
  if (state() == 2) return;

  label("infolabel3")->setText(QStringLiteral("Installing"));
  // A download arrives without the execute bit this platform needs.
  QFile::setPermissions(installer, QFile::permissions(installer) | QFileDevice::ExeOwner |
                                       QFileDevice::ExeGroup | QFileDevice::ExeOther);
  if (!start(installer, kInstallerParameters)) {
    messageBox(QStringLiteral("An Error has Occurred."));
    return;
  }
  if (services_.exitGame) services_.exitGame();
}

void Tdownload::abortbuttonClick() {
  // The labels come first: the transfer's own end follows at once and
  // reports "Download Aborted" over them.
  label("infolabel")->setText(QStringLiteral("Download has been aborted."));
  setState(2);
  label("infolabel3")->setText(QStringLiteral("Download Aborted"));
  if (reply_) reply_->abort();
}

void Tdownload::Button1Click() { close(); }

void Tdownload::Button2Click() {
  if (QFileInfo::exists(services_.lobbyPath)) {
    start(services_.lobbyPath, {});
    if (services_.exitGame) services_.exitGame();
    return;
  }
  messageBox(QStringLiteral("Please close the game and open the Velmar Lobby using the icon on "
                            "your desktop or using the your Window's start-up menu."));
}

}  // namespace quillax
