// The chat pane: what is sent for a typed line or a phrase, and how a
// received line is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTest>

#include <functional>

#include "net/tsock.h"
#include "shell/chat_pane.h"
#include "shell/colour_text.h"
#include "shell/phrases_window.h"
#include "ui/chat_view.h"

using namespace quillax;

namespace {

// Test harness owning a ChatPane wired to fakes: commands sent, message boxes and opened links are
// recorded, and the clock is a plain number the tests move by hand. The members above pane are
// declared first, so they exist before pane's constructor can reach them through the captured
// this.
struct Pane {
  ClientState state;
  std::vector<std::string> sent;
  std::vector<QString> boxes;
  std::vector<QUrl> opened;
  // Milliseconds on the fake clock that the pane reads for its phrase gate.
  qint64 now = 1000;
  bool connected = true;
  ChatPane pane{state,
                {[this](const std::string& m) {
                   // Stands in for a closed socket: the send throws instead of recording, so a
                   // test can see what the pane does when sending fails.
                   if (!connected) throw ESockException("Send - Socket Not Connected");
                   sent.push_back(m);
                 },
                 [this] { return now; },
                 [this](const QUrl& u) {
                   opened.push_back(u);
                   return true;
                 },
                 [this](const QString& t) { boxes.push_back(t); }, {}}};

  // Every pane starts logged in as slot 2 with navy as its own colour, which is why outgoing
  // commands read "+2+" and end in "|clNavy".
  Pane() {
    state.loggedIn = true;
    state.ownSlot = 2;
    pane.setOwnColour(QColor(0, 0, 128));
  }
  // Types a line and presses send, returning only what this one send produced, since sent is
  // cleared first.
  std::vector<std::string> type(const QString& line) {
    sent.clear();
    pane.edit()->setText(line);
    pane.sendit();
    return sent;
  }
  QString lines() const { return pane.view()->document()->toPlainText(); }
  // The format of the first piece of text that contains `text`.
  QTextCharFormat formatOf(const QString& text) const {
    for (QTextBlock b = pane.view()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    // With no match the test is marked failed and a default format comes back, so the checks that
    // follow fail instead of crashing.
    ADD_FAILURE() << "no text " << text.toStdString();
    return {};
  }
  // Picture names drawn into the view, in order.
  std::vector<QString> pictures() const {
    std::vector<QString> names;
    for (QTextBlock b = pane.view()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          names.push_back(it.fragment().charFormat().toImageFormat().name());
    return names;
  }
  // Clicks link number k.
  void click(int k) { emit pane.view()->jump(k); }
};

TEST(ChatPane, TypedLines) {
  struct Case {
    const char* typed;
    std::vector<std::string> sent;
  };
  // Each case runs on a fresh pane, and every case expects the edit cleared afterwards, even those
  // that send nothing. "/mE" does not match the case-sensitive "/me" prefix, and "/meow" does
  // match it, so the first four characters are dropped from it.
  const Case cases[] = {
      {"hello", {"CMD_chat+2+hello|clNavy"}},
      {"a+b|c", {"CMD_chat+2+a+b|c|clNavy"}},  // "+" travels whole; the first "|" cuts on receipt
      {"/me waves", {"CMD_action+2+waves|clNavy"}},
      {"/meow", {"CMD_action+2+w|clNavy"}},  // the first four characters go
      {"/me", {"CMD_action+2+|clNavy"}},
      {"/mE waves", {}},
      {"/shout hi", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Pane p;
    EXPECT_EQ(p.type(c.typed), c.sent) << c.typed;
    EXPECT_EQ(p.pane.edit()->text(), "") << c.typed;
  }
}

// Without a login the line stays in the edit for a later try, while nothing goes out.
TEST(ChatPane, NotLoggedInKeepsTheLineAndSendsNothing) {
  Pane p;
  p.state.loggedIn = false;
  EXPECT_TRUE(p.type("hello").empty());
  EXPECT_EQ(p.pane.edit()->text(), "hello");
}

TEST(ChatPane, ReceivedLineTakesItsColourAndBoldAndRecoloursTheSendersEarlierLines) {
  Pane p;
  // A received line is the sender's slot, "+", the text, "|" and a colour; the slot is what ties
  // later recolouring to its sender.
  p.pane.chatrecieved("2+Ann chats: hello|clNavy");
  p.pane.chatrecieved("3+Bob chats: hi|$0000FF00");
  EXPECT_EQ(p.lines(), "Ann chats:  hello \nBob chats:  hi ");
  QTextCharFormat ann = p.formatOf("hello");
  EXPECT_EQ(ann.foreground().color(), QColor(0, 0, 128));
  EXPECT_EQ(ann.fontWeight(), QFont::Bold);
  EXPECT_EQ(p.formatOf("Ann chats:").foreground().color(), QColor(0, 0, 128));
  // "$0000FF00" gives pure green because, after "$00", the hex digits run blue, green, red, as the
  // ColourText cases also show.
  EXPECT_EQ(p.formatOf("hi ").foreground().color(), QColor(0, 255, 0));

  // A line without "|" is red, and so is everything Ann said before.
  p.pane.chatrecieved("2+Ann chats: oops");
  EXPECT_EQ(p.formatOf("hello").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(p.formatOf("oops").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(p.formatOf("hi ").foreground().color(), QColor(0, 255, 0));  // Bob keeps his

  // System lines are style 0 in the system colour.
  p.pane.systemLine("You are Connected.");
  EXPECT_EQ(p.formatOf("You are Connected.").foreground().color(), QColor(0, 0, 255));
}

TEST(ChatPane, ActionsAndPhrasesShowWithAnEmptyOrNamePart) {
  Pane p;
  // Action lines have an empty name part, which gives the leading space; a phrase arrives as an
  // action and keeps "Ann says:" as its name part.
  p.pane.chatrecieved("2+Ann waves|clNavy");
  p.pane.chatrecieved("2+Ann says: Way To Go!|clNavy");
  EXPECT_EQ(p.lines(), " Ann waves \nAnn says:  Way To Go! ");
}

TEST(ChatPane, Smilies) {
  struct Case {
    const char* line;
    QString text;
    std::vector<QString> pictures;
  };
  // Each case gives the plain text, where every drawn image stands as the object replacement
  // character U+FFFC, and the picture names in drawing order; two codes back to back give two
  // images.
  const Case cases[] = {
      {"1+Ann chats: hi :)#12 there", "Ann chats:  hi  \xEF\xBF\xBC there ", {"picture:2"}},
      {"1+Ann chats: :)#99", "Ann chats:   \xEF\xBF\xBC", {"picture:0"}},
      {"1+Ann chats: a:)#xyb", "Ann chats:  a \xEF\xBF\xBC" "b ", {"picture:0"}},
      {"1+Ann chats: :)#27:)#10", "Ann chats:   \xEF\xBF\xBC \xEF\xBF\xBC", {"picture:17", "picture:0"}},
  };
  for (const Case& c : cases) {
    Pane p;
    // A colour is appended so that each case reads as a complete received line.
    p.pane.chatrecieved(std::string(c.line) + "|clBlack");
    EXPECT_EQ(p.pictures(), c.pictures) << c.line;
    EXPECT_EQ(p.lines(), c.text) << c.line;
  }
}

TEST(ChatPane, LinksOpenTheirOwnAddressAndAreNumberedAfreshAfterAClear) {
  Pane p;
  // The sender's name looks like an address but sits in the name part, so only the two addresses
  // in the body become links, numbered 0 and 1 in order of appearance.
  p.pane.chatrecieved("1+www.name.com: see www.one.com and HTTP://two.org now|clBlack");
  EXPECT_FALSE(p.formatOf("www.name.com:").isAnchor());  // the name part is never a link
  QTextCharFormat link = p.formatOf("www.one.com");
  EXPECT_TRUE(link.isAnchor());
  EXPECT_EQ(link.foreground().color(), QColor(0, 128, 0));
  EXPECT_TRUE(link.fontUnderline());
  p.click(1);
  p.click(0);
  ASSERT_EQ(p.opened.size(), 2u);
  EXPECT_EQ(p.opened[0], QUrl("http://two.org"));
  EXPECT_EQ(p.opened[1], QUrl("http://www.one.com"));

  // Clearing empties the view and restarts link numbering, so the next link received is number 0
  // again.
  p.pane.clearMainChat();
  EXPECT_EQ(p.lines(), "");
  p.pane.chatrecieved("1+Ann chats: www.three.net|clBlack");
  p.opened.clear();
  p.click(0);
  EXPECT_EQ(p.opened, (std::vector<QUrl>{QUrl("http://www.three.net")}));
  EXPECT_TRUE(p.boxes.empty());
}

TEST(ChatPane, TheLinkRingKeepsTheLatestLinksAndRefusesOverwrittenOnes) {
  Pane p;
  // Links 0 to 149 arrive; afterwards 49, 100 and 149 still open, while 48, already overwritten,
  // and 150, never handed out, each bring a "Cannot open Webpage" box instead.
  for (int i = 0; i < 150; ++i)
    p.pane.chatrecieved("1+Ann chats: www.site" + std::to_string(i) + ".com|clBlack");
  for (int k : {49, 100, 149}) {
    p.opened.clear();
    p.click(k);
    EXPECT_EQ(p.opened, (std::vector<QUrl>{QUrl(QString("http://www.site%1.com").arg(k))})) << k;
  }
  p.opened.clear();
  p.click(48);
  p.click(150);
  EXPECT_TRUE(p.opened.empty());
  EXPECT_EQ(p.boxes, (std::vector<QString>{"Cannot open Webpage", "Cannot open Webpage"}));
}

TEST(ChatPane, PhraseGateIsTwoSecondsOfRealTime) {
  Pane p;
  // Phrase 3 becomes an action line, while phrases 1 and 2 keep their defaults.
  p.pane.setPhrase(3, "/me cheers");
  p.pane.phraseClick(1);
  // 1999 ms after the first send is still inside the gate, so phrase 2 is dropped; one more
  // millisecond, 2000 in all, lets phrase 3 through.
  p.now += 1999;
  p.pane.phraseClick(2);  // within the gate time: not sent
  p.now += 1;
  p.pane.phraseClick(3);
  EXPECT_EQ(p.sent, (std::vector<std::string>{"CMD_action+2+says: Way To Go!|clNavy",
                                              "CMD_action+2+cheers|clNavy"}));
  // The phrase button does not wait for the login: without any connection
  // the send fails, the error is the caller's, and the gate stays open.
  p.now += 5000;
  p.connected = false;
  EXPECT_THROW(p.pane.phraseClick(1), ESockException);
  // The throw comes before the gate closes, so a failed send does not hold back the next phrase.
  EXPECT_TRUE(p.pane.gateOpen());
  // An empty phrase is still sent, as "says: " with nothing after it.
  p.pane.setPhrase(1, "");
  p.connected = true;
  p.pane.phraseClick(1);
  EXPECT_EQ(p.sent.back(), "CMD_action+2+says: |clNavy");
}

TEST(ChatPane, SmileyCodesAndPasteGoToTheEndOfTheEdit) {
  // The menu item and its shortcut in the edit do the same: append, caret
  // at the end, whatever was selected or wherever the caret stood.
  const std::pair<const char*, std::function<void(Pane&)>> pastes[] = {
      {"menu item", [](Pane& p) { p.pane.edit()->findChild<QAction*>("Paste1")->trigger(); }},
      {"Ctrl+V", [](Pane& p) { QTest::keyClick(p.pane.edit(), Qt::Key_V, Qt::ControlModifier); }},
  };
  for (const auto& [how, paste] : pastes) {
    SCOPED_TRACE(how);
    Pane p;
    // After a smiley is inserted the edit holds only its code, with nothing of the prompt left.
    EXPECT_EQ(p.pane.edit()->text(), ChatPane::kPrompt);
    p.pane.insertSmiley(12);
    EXPECT_EQ(p.pane.edit()->text(), ":)#12");
    // This selection of the first two characters must survive the paste, not be replaced by it.
    p.pane.edit()->setSelection(0, 2);
    QApplication::clipboard()->setText(" hi");
    paste(p);
    EXPECT_EQ(p.pane.edit()->text(), ":)#12 hi");
    // 8 is the length of ":)#12 hi", so the caret ends after the pasted text.
    EXPECT_EQ(p.pane.edit()->cursorPosition(), 8);
    EXPECT_FALSE(p.pane.edit()->hasSelectedText());
  }
}

TEST(ChatPane, TextSizeAppliesToEveryStyleAndTicksOneItem) {
  Pane p;
  p.pane.chatrecieved("1+Ann chats: hi www.x.com|clBlack");
  p.pane.systemLine("You are Connected.");
  p.pane.setTextSize(14);
  for (const char* t : {"hi", "www.x.com", "Connected"})
    EXPECT_EQ(p.formatOf(t).fontPointSize(), 14) << t;
  int ticked = 0;
  // Sums the tags of the ticked items; with one item ticked, the sum is that item's tag, 14.
  for (QAction* a : p.pane.textSizeMenu()->actions()) ticked += a->isChecked() ? a->property("tag").toInt() : 0;
  EXPECT_EQ(ticked, 14);
}

TEST(ColourText, WritingAndReading) {
  // Known colours are written by name, and any other as "$00" followed by blue, green and red in
  // two hex digits each, so (1,2,3) becomes "$00030201".
  EXPECT_EQ(colourToText(QColor(0, 0, 128)), "clNavy");
  EXPECT_EQ(colourToText(QColor(255, 255, 255)), "clWhite");
  EXPECT_EQ(colourToText(QColor(1, 2, 3)), "$00030201");
  EXPECT_EQ(colourToText(QColor(0xAB, 0xCD, 0xEF)), "$00EFCDAB");

  struct Case {
    const char* text;
    std::optional<QColor> colour;
  };
  // Names and hex are read in any case; a plain decimal has red in its low byte, so 255 is red and
  // 65280 (0xFF00) is green. System names and "$80000005" give fixed colours, clNone reads as
  // black, and empty text, an unknown name, a trailing space or a bare "$" give nullopt.
  const Case cases[] = {
      {"clNavy", QColor(0, 0, 128)},        {"CLFUCHSIA", QColor(255, 0, 255)},
      {"$00030201", QColor(1, 2, 3)},       {"$00efcdab", QColor(0xAB, 0xCD, 0xEF)},
      {"255", QColor(255, 0, 0)},           {"65280", QColor(0, 255, 0)},
      {"clWindow", QColor(255, 255, 255)},  {"clinfobk", QColor(255, 255, 225)},
      {"clBtnText", QColor(0, 0, 0)},       {"$80000005", QColor(255, 255, 255)},
      {"clNone", QColor(0, 0, 0)},          {"", std::nullopt},
      {"navy", std::nullopt},               {"$GG", std::nullopt},
      {"12 ", std::nullopt},                {"$", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(colourFromText(c.text), c.colour) << c.text;
}

}  // namespace

namespace {

TEST(PhraseWindow, DoneAppliesTheEditsAndClosingDiscardsThem) {
  Pane p;
  int saved = 0;
  // Tphrases gets three callbacks, to read a phrase, write a phrase and save; the counter shows
  // how often saving ran.
  Tphrases window({[&](int n) { return p.pane.phrase(n); },
                   [&](int n, const QString& t) { p.pane.setPhrase(n, t); },
                   [&] { ++saved; }});
  auto edit = [&](int n) { return window.findChild<QLineEdit*>(QString("phrase%1").arg(n)); };
  window.open();
  EXPECT_EQ(edit(9)->text(), "Good Game Everyone!");
  EXPECT_EQ(edit(1)->maxLength(), 50);
  edit(2)->setText("Close one!");
  // Closing throws the edit away: the pane keeps "Good One!" and save is not called.
  window.close();
  EXPECT_EQ(p.pane.phrase(2), "Good One!");
  EXPECT_EQ(saved, 0);

  window.open();
  EXPECT_EQ(edit(2)->text(), "Good One!");
  edit(2)->setText("Close one!");
  edit(5)->setText("");
  // Done writes every edit, including the emptied phrase 5, hides the window and saves exactly
  // once.
  window.findChild<QPushButton*>("button_done")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(p.pane.phrase(2), "Close one!");
  EXPECT_EQ(p.pane.phrase(5), "");
  EXPECT_EQ(saved, 1);
}

}  // namespace
