// Sending a typed line: plain text as a chat, "/me" as an action.
#include "net/wire.h"
#include "shell/chat_pane.h"
#include "shell/colour_text.h"

namespace quillax {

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

}  // namespace quillax
