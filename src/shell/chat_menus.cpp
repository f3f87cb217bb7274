// The chat's menus: smilies, the text colour and size, scrolling, clearing,
// and the view's and the edit's pop-up menus.
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>

#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "ui/chat_view.h"
#include "ui/flat_button.h"
#include "ui/pictures.h"

namespace quillax {

// Needs view_, edit_ and smileyButton_ to exist already, which is why the constructor makes them
// before calling this. The menu actions are parented to the pane and are handed to the main window
// through the header's accessors.
void ChatPane::buildMenus() {
  auto guardedSlot = [](auto fn) { return [fn] { guarded(fn); }; };

  smileyMenu_ = new QMenu(this);
  smileyMenu_->setObjectName("popup_smilies");
  // Each item's text is the code a sender types, ":)#10" for the first picture. addlinetochat
  // turns that code back into picture number minus 10.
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
  // Only the item for 10 starts checked. setTextSize re-checks the items by their tag, so the four
  // behave as one exclusive choice.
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
  // Both items toggle the pane's own flag rather than reading their checked state. setScrollOff
  // then sets both, so the Options item (with Ctrl+S) and the pop-up item agree.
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
  // Goes straight to the view's own copy, which acts on its current selection.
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

void ChatPane::insertSmiley(int number) {
  // The prompt is cleared first so the code is not appended to it, and the caret is then placed
  // after the new code.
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

void ChatPane::chooseTextColour() {
  QColor chosen = QColorDialog::getColor(ownColour_, window(), QStringLiteral("Text Color"));
  // A cancelled dialog returns an invalid colour, which leaves both the colour and the settings
  // untouched.
  if (!chosen.isValid()) return;
  setOwnColour(chosen);
  if (services_.saveSettings) services_.saveSettings();
}

// Saves at once, like a colour change; setScrollOff saves nothing.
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
  // The next link stored is numbered 0 again, in ring slot 0. Older ring entries stay until newer
  // links overwrite them.
  linkCounter_ = -1;
  edit_->setFocus();
}

}  // namespace quillax
