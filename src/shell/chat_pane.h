#pragma once
// The chat pane: the chat view, the chat edit, the phrase buttons and the
// smiley button, with the chat's menu items. Every other part writes its
// notices here as system lines.
//
// Nothing is shown when a line is sent: the host relays it back with the
// sender's name and every client, the sender too, shows what comes back.
#include <QAction>
#include <QColor>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "client/client_state.h"

namespace quillax {

namespace ui {
class ChatView;
class FlatButton;
}  // namespace ui

class ChatPane : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    std::function<void(const std::string& message)> send;  // throws when unconnected
    std::function<qint64()> clockMs;                        // a monotonic clock
    std::function<bool(const QUrl&)> openUrl;
    std::function<void(const QString&)> messageBox;
    std::function<void()> saveSettings;
  };

  static inline const QString kPrompt = QStringLiteral("<Enter Chat Here>");
  // The phrase buttons promise "once every 2 seconds"; the gate keeps it in
  // real time, whatever the dispatch timer does.
  static constexpr qint64 kGateMs = 2000;
  static constexpr int kLinkRingSize = 101;
  // ":)#" and two digits, 10 to 27, stand for smiley picture number - 10.
  static constexpr std::string_view kSmileyCode = ":)#";
  static constexpr int kFirstSmiley = 10;

  ChatPane(ClientState& state, Services services, QWidget* parent = nullptr);

  // slot "+" line; slot 0 is a system line.
  void addlinetochat(std::string_view lineText, const QColor& colour);
  void systemLine(const std::string& text) { addlinetochat("0+" + text, systemColour_); }
  void chatrecieved(std::string_view fields);
  void sendit();
  void phraseClick(int button);  // b_phrase1Click for buttons 1..9
  bool gateOpen() const;
  void mainchatJump(int linkNumber);
  void insertSmiley(int number);  // N271Click
  void setTextSize(int points);   // N14Click
  void setScrollOff(bool off);
  void clearMainChat();
  void pasteIntoEdit();
  void chooseTextColour();

  QColor ownColour() const { return ownColour_; }
  void setOwnColour(const QColor& colour);
  QString phrase(int button) const;
  void setPhrase(int button, const QString& text);

  ui::ChatView* view() const { return view_; }
  QLineEdit* edit() const { return edit_; }

  // Menu items the main window places in its Options menu.
  QAction* textColourAction() const { return textColour_; }
  QMenu* textSizeMenu() const { return textSizeMenu_; }
  QAction* scrollOffAction() const { return scrollOff2_; }
  QAction* clearAction() const { return clear_; }

 signals:
  // A mouse button went down on the chat line.
  void linePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void addWords(std::string_view text, int style);

  ClientState& state_;
  Services services_;
  ui::ChatView* view_ = nullptr;
  QLineEdit* edit_ = nullptr;
  ui::FlatButton* smileyButton_ = nullptr;
  QMenu* smileyMenu_ = nullptr;
  QAction* textColour_ = nullptr;
  QMenu* textSizeMenu_ = nullptr;
  QAction* scrollOff1_ = nullptr;
  QAction* scrollOff2_ = nullptr;
  QAction* clear_ = nullptr;

  QColor ownColour_{0, 0, 0};
  QColor systemColour_{0, 0, 255};
  bool scrollOff_ = false;
  int linkCounter_ = -1;
  struct LinkEntry {
    int number = -1;
    std::string address;
  };
  std::array<LinkEntry, kLinkRingSize> linkRing_;
  bool gateClosed_ = false;
  qint64 gateClosedAt_ = 0;
};

}  // namespace quillax
