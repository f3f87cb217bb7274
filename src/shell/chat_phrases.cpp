// The phrase buttons: their texts, and the gate that lets one phrase out
// every two seconds.
#include <QPushButton>

#include "net/wire.h"
#include "shell/chat_pane.h"
#include "shell/colour_text.h"

namespace quillax {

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

}  // namespace quillax
