// The chat pane's widgets: the view, the edit, the smiley button and the
// phrase buttons, laid out for the designed board, and the edit's keys.
#include "chat_pane.h"

#include <QKeyEvent>

#include "net/app_error.h"
#include "ui/chat_view.h"
#include "ui/flat_button.h"
#include "ui/pictures.h"

namespace quillax {

namespace {

const char* const kDefaultPhrases[9] = {
    "Way To Go!", "Good One!", "Nice Try!", "Excellent!", "Brilliant!",
    "Wow, WTG!",  "Thanks!",   "Way To Go Teamie!", "Good Game Everyone!"};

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

bool ChatPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::MouseButtonPress) emit linePressed();
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (edit_->text() == kPrompt) edit_->clear();  // mychatKeyDown
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      guarded([this] { sendit(); });
      return true;
    }
    // The edit's own paste would insert at the caret; the shortcut is the
    // menu item's, which appends.
    if (key->matches(QKeySequence::Paste)) {
      pasteIntoEdit();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChatPane::setOwnColour(const QColor& colour) {
  ownColour_ = colour;
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Text, colour);
  edit_->setPalette(pal);
}

}  // namespace quillax
