#include "chat_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>

#include "net/app_error.h"
#include "net/wire.h"
#include "shell/colour_text.h"
#include "ui/chat_view.h"
#include "ui/flat_button.h"
#include "ui/pictures.h"

namespace quillax {

namespace {

const char* const kDefaultPhrases[9] = {
    "Way To Go!", "Good One!", "Nice Try!", "Excellent!", "Brilliant!",
    "Wow, WTG!",  "Thanks!",   "Way To Go Teamie!", "Good Game Everyone!"};

constexpr std::string_view kSmileyCode = ":)#";
constexpr int kFirstSmiley = 10;

QString fromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool isLinkWord(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("http://") != std::string::npos || lower.find("www.") != std::string::npos;
}

}  // namespace

ChatPane::ChatPane(ClientState& state, Services services, QWidget* parent)
    : QWidget(parent), state_(state), services_(std::move(services)) {
  setObjectName("panel_chat");
  view_ = new ui::ChatView(this);
  view_->setObjectName("mainchat");
  view_->setImageList(ui::smilies());
  connect(view_, &ui::ChatView::jump, this, [this](int k) { mainchatJump(k); });

  edit_ = new QLineEdit(kPrompt, this);
  edit_->setObjectName("mychat");
  edit_->installEventFilter(this);
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);

  smileyButton_ = new ui::FlatButton(QString(), this);
  smileyButton_->setObjectName("button_smilies");
  smileyButton_->setIcon(QIcon(ui::smilies()[0]));
  smileyButton_->setIconSize(QSize(17, 16));
  smileyButton_->setToolTip(QStringLiteral("Smilies"));

  for (int n = 1; n <= 10; ++n) {
    auto* b = new ui::FlatButton(QString(), this);
    b->setObjectName(QStringLiteral("b_phrase%1").arg(n));
    b->setProperty("tag", n);
    if (n <= 9) {
      setPhrase(n, QString::fromLatin1(kDefaultPhrases[n - 1]));
      connect(b, &QPushButton::clicked, this, [this, n] { phraseClick(n); });
    } else {
      // The phrase sounds' menu hangs here once the sounds are in.
      b->setText(QStringLiteral("Sounds..."));
      b->setToolTip(QStringLiteral("Play a phrase sound"));
    }
  }
  buildMenus();
  setOwnColour(ownColour_);

  // Laid out for the designed board: the view and edit on the left, the
  // phrase buttons in two columns of five on the right.
  setFixedSize(764, 190);
  view_->setGeometry(0, 0, 590, 160);
  edit_->setGeometry(0, 165, 562, 24);
  smileyButton_->setGeometry(566, 165, 24, 24);
  for (int n = 1; n <= 10; ++n) {
    int col = (n - 1) % 2, row = (n - 1) / 2;
    findChild<QPushButton*>(QStringLiteral("b_phrase%1").arg(n))
        ->setGeometry(597 + col * 84, row * 38 + 1, 80, 34);
  }
}

void ChatPane::buildMenus() {
  auto guardedSlot = [](auto fn) { return [fn] { guarded(fn); }; };

  smileyMenu_ = new QMenu(this);
  smileyMenu_->setObjectName("popup_smilies");
  for (int i = 0; i < ui::kSmileyCount; ++i) {
    int number = kFirstSmiley + i;
    QAction* a = smileyMenu_->addAction(QIcon(ui::smilies()[i]),
                                        QString::fromLatin1(kSmileyCode.data(), 3) +
                                            QString::number(number));
    a->setProperty("tag", number);
    connect(a, &QAction::triggered, this, [this, number] { insertSmiley(number); });
  }
  connect(smileyButton_, &QPushButton::clicked, this, [this] {
    smileyMenu_->popup(smileyButton_->mapToGlobal(smileyButton_->rect().bottomRight()));
  });

  textColour_ = new QAction(QStringLiteral("Text Color"), this);
  textColour_->setObjectName("TextColor1");
  connect(textColour_, &QAction::triggered, this, guardedSlot([this] { chooseTextColour(); }));

  textSizeMenu_ = new QMenu(QStringLiteral("Text Size"), this);
  textSizeMenu_->setObjectName("TextSize1");
  for (int size : {8, 10, 12, 14}) {
    QAction* a = textSizeMenu_->addAction(QString::number(size));
    a->setObjectName(QStringLiteral("N%1").arg(size));
    a->setProperty("tag", size);
    a->setCheckable(true);
    a->setChecked(size == 10);
    connect(a, &QAction::triggered, this, [this, size] { setTextSize(size); });
  }

  scrollOff2_ = new QAction(QStringLiteral("Scroll Chat Off"), this);
  scrollOff2_->setObjectName("ScrollChatOff2");
  scrollOff2_->setCheckable(true);
  scrollOff2_->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  scrollOff1_ = new QAction(QStringLiteral("Scroll Chat Off"), this);
  scrollOff1_->setObjectName("ScrollChatOff1");
  scrollOff1_->setCheckable(true);
  for (QAction* a : {scrollOff1_, scrollOff2_})
    connect(a, &QAction::triggered, this, [this] { setScrollOff(!scrollOff_); });

  clear_ = new QAction(QStringLiteral("Clear Main Chat"), this);
  clear_->setObjectName("ClearMainChat1");
  connect(clear_, &QAction::triggered, this, [this] { clearMainChat(); });

  auto* viewMenu = new QMenu(view_);
  viewMenu->setObjectName("popup_mainchat");
  viewMenu->addAction(scrollOff1_);
  viewMenu->addAction(clear_);
  viewMenu->addSeparator();
  QAction* selectAll = viewMenu->addAction(QStringLiteral("Select All"));
  selectAll->setObjectName("SelectAll1");
  connect(selectAll, &QAction::triggered, this, [this] {
    view_->selectAll();
    view_->layoutAndRepaint();
  });
  QAction* copy = viewMenu->addAction(QStringLiteral("Copy"));
  copy->setObjectName("Copy1");
  copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  connect(copy, &QAction::triggered, view_, &QTextEdit::copy);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this, viewMenu](const QPoint& at) { viewMenu->popup(view_->mapToGlobal(at)); });

  auto* editMenu = new QMenu(edit_);
  editMenu->setObjectName("popup_mychat");
  QAction* paste = editMenu->addAction(QStringLiteral("Paste"));
  paste->setObjectName("Paste1");
  paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  connect(paste, &QAction::triggered, this, [this] { pasteIntoEdit(); });
  connect(edit_, &QWidget::customContextMenuRequested, this,
          [this, editMenu](const QPoint& at) { editMenu->popup(edit_->mapToGlobal(at)); });
}

// ---------------------------------------------------------------------------
// Showing lines

void ChatPane::chatrecieved(std::string_view fields) {
  std::size_t bar = fields.find('|');
  std::optional<QColor> colour;
  if (bar != std::string_view::npos) colour = colourFromText(fields.substr(bar + 1));
  addlinetochat(fields.substr(0, bar), colour.value_or(QColor(255, 0, 0)));
}

void ChatPane::addlinetochat(std::string_view lineText, const QColor& colour) {
  std::size_t plus = lineText.find('+');
  auto slot = wire::parseInt(lineText.substr(0, plus));
  if (!slot || plus == std::string_view::npos) return;
  int style = *slot > 0 ? *slot + 5 : *slot;
  if (style < 0 || style >= ui::ChatView::kStyleCount) return;  // no such slot
  std::string_view rest = lineText.substr(plus + 1);

  std::size_t colon = rest.find(':');
  std::string_view namePart = colon == std::string_view::npos ? std::string_view{}
                                                              : rest.substr(0, colon + 1);
  rest.remove_prefix(namePart.size());

  ui::ChatView::Style st = view_->style(style);
  st.colour = colour;
  st.bold = true;
  view_->setStyle(style, st);
  view_->addNewLine(fromBytes(namePart) + QLatin1Char(' '), style);

  for (std::size_t at; (at = rest.find(kSmileyCode)) != std::string_view::npos;) {
    std::string before(rest.substr(0, at));
    before += ' ';
    rest.remove_prefix(at + kSmileyCode.size());
    std::string_view digits = rest.substr(0, 2);
    rest.remove_prefix(digits.size());
    addWords(before, style);
    auto number = wire::parseInt(digits);
    int n = (number && *number >= 10 && *number <= 27) ? *number : kFirstSmiley;
    view_->addPicture(n - kFirstSmiley);
  }
  if (!rest.empty()) addWords(std::string(rest) + ' ', style);

  view_->layoutAndRepaint();
  if (!scrollOff_) view_->scrollToEnd();
}

void ChatPane::addWords(std::string_view text, int style) {
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::size_t len = blank == std::string_view::npos ? text.size() : blank + 1;
    std::string_view word = text.substr(0, len);
    text.remove_prefix(len);
    if (!isLinkWord(word)) {
      view_->addText(fromBytes(word), style);
      continue;
    }
    ++linkCounter_;
    linkRing_[linkCounter_ % kLinkRingSize] = {linkCounter_, std::string(word)};
    view_->addLink(fromBytes(word));
  }
}

void ChatPane::mainchatJump(int linkNumber) {
  const LinkEntry* entry =
      linkNumber >= 0 ? &linkRing_[linkNumber % kLinkRingSize] : nullptr;
  // An entry that a newer link has taken over no longer knows this address.
  if (!entry || entry->number != linkNumber) {
    if (services_.messageBox) services_.messageBox(QStringLiteral("Cannot open Webpage"));
    return;
  }
  std::string address = entry->address;
  while (!address.empty() && address.back() == ' ') address.pop_back();
  QUrl url = QUrl::fromUserInput(fromBytes(address));
  if (services_.openUrl) services_.openUrl(url);  // a refusal is not reported
}

// ---------------------------------------------------------------------------
// Sending

void ChatPane::sendit() {
  if (!state_.loggedIn) return;
  QString text = edit_->text();
  if (!text.isEmpty()) {
    std::string colour = "|" + colourToText(ownColour_);
    if (!text.startsWith(QLatin1Char('/'))) {
      services_.send(wire::chat(state_.ownSlot, text.toUtf8().toStdString() + colour));
    } else if (text.startsWith(QStringLiteral("/me"))) {
      services_.send(wire::action(state_.ownSlot, text.mid(4).toUtf8().toStdString() + colour));
    }
  }
  edit_->clear();
}

bool ChatPane::gateOpen() const {
  return !gateClosed_ || services_.clockMs() - gateClosedAt_ >= kGateMs;
}

void ChatPane::phraseClick(int button) {
  if (!gateOpen()) return;
  QString text = phrase(button);
  std::string action = text.startsWith(QStringLiteral("/me "))
                           ? text.mid(4).toUtf8().toStdString()
                           : "says: " + text.toUtf8().toStdString();
  // Sending throws when there is no connection at all; the gate then stays
  // open, as nothing went out.
  services_.send(wire::action(state_.ownSlot, action + "|" + colourToText(ownColour_)));
  gateClosed_ = true;
  gateClosedAt_ = services_.clockMs();
}

QString ChatPane::phrase(int button) const {
  auto* b = findChild<QPushButton*>(QStringLiteral("b_phrase%1").arg(button));
  return b ? b->toolTip() : QString();
}

void ChatPane::setPhrase(int button, const QString& text) {
  auto* b = findChild<QPushButton*>(QStringLiteral("b_phrase%1").arg(button));
  if (!b) return;
  b->setToolTip(text);
  b->setText(text);
}

// ---------------------------------------------------------------------------
// The edit and the menu items

bool ChatPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (edit_->text() == kPrompt) edit_->clear();  // mychatKeyDown
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      guarded([this] { sendit(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChatPane::insertSmiley(int number) {
  if (edit_->text() == kPrompt) edit_->clear();
  edit_->setText(edit_->text() + QString::fromLatin1(kSmileyCode.data(), 3) +
                 QString::number(number));
  edit_->deselect();
  edit_->setCursorPosition(edit_->text().size());
}

void ChatPane::pasteIntoEdit() {
  QString text = QApplication::clipboard()->text();
  if (!text.isEmpty()) edit_->setText(edit_->text() + text);
  edit_->deselect();
  edit_->setCursorPosition(edit_->text().size());
}

void ChatPane::setOwnColour(const QColor& colour) {
  ownColour_ = colour;
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Text, colour);
  edit_->setPalette(pal);
}

void ChatPane::chooseTextColour() {
  QColor chosen = QColorDialog::getColor(ownColour_, window(), QStringLiteral("Text Color"));
  if (!chosen.isValid()) return;
  setOwnColour(chosen);
  if (services_.saveSettings) services_.saveSettings();
}

void ChatPane::setTextSize(int points) {
  view_->setTextSize(points);
  for (QAction* a : textSizeMenu_->actions()) a->setChecked(a->property("tag").toInt() == points);
  if (services_.saveSettings) services_.saveSettings();
}

void ChatPane::setScrollOff(bool off) {
  scrollOff_ = off;
  scrollOff1_->setChecked(off);
  scrollOff2_->setChecked(off);
}

void ChatPane::clearMainChat() {
  view_->clearView();
  linkCounter_ = -1;
  edit_->setFocus();
}

}  // namespace quillax
