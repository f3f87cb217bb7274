/*
 * Builds the key settings window: five rows, each a label and an editable drop-down box for one
 * action, plus a Defaults button, all loaded from state_.actionKeys. Each box rebuilds its list
 * whenever it opens, leaving out keys shown in the other four boxes. Until Done, the boxes hold
 * only text. Done then maps each name back to its code through kKeyNames, stores it in
 * state_.actionKeys and calls the save callback.
 */
#include "key_settings.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/flat_button.h"

namespace quillax {

// keyName and the Done handler both look names up in this table, so renaming an entry changes what
// Done can match.
const std::array<KeyName, 18> kKeyNames{{
    {"1 Key", 49}, {"2 Key", 50}, {"3 Key", 51}, {"4 Key", 52}, {"5 Key", 53},
    {"6 Key", 54}, {"7 Key", 55}, {"8 Key", 56}, {"9 Key", 57}, {"0 Key", 48},
    {"+ Key", 187},  // the main keyboard's plus, not the number pad's (107)
    {"Tab Key", 9}, {"Shift Key", 16}, {"Ctrl Key", 17}, {"Alt Key", 18},
    {"Space Bar", 32}, {"Enter Key", 13}, {"None", -1},
}};

// This is a linear search. The code != -1 test means -1 never matches its own entry, but it still
// ends in the same "None". For example, keyName(187) gives "+ Key" and keyName(107) gives "None".
QString keyName(int code) {
  for (const KeyName& k : kKeyNames)
    if (k.code == code && code != -1) return QString::fromLatin1(k.name);
  return QStringLiteral("None");
}

namespace {

const char* const kActions[5] = {"Roll:", "Shuffle:", "Submit Word:", "Clear Word:",
                                 "Toggle Chat:"};

// A drop-down box whose list is rebuilt each time it opens.
class KeyBox : public QComboBox {
 public:
  KeyBox(std::function<void()> dropDown, QWidget* parent)
      : QComboBox(parent), dropDown_(std::move(dropDown)) {
    // The box is editable so that setEditText can show a name; NoInsert keeps typed text out of
    // the list.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
  }
  void showPopup() override {
    // The list is rebuilt before Qt shows it, so it matches the other boxes at the moment of
    // opening.
    dropDown_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> dropDown_;
};

}  // namespace

Tkeysettings::Tkeysettings(ClientState& state, std::function<void()> saveSettings,
                           QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax! - Key Settings"), QStringLiteral("Key Settings"),
                  {260, 250}, parent),
      state_(state), saveSettings_(std::move(saveSettings)) {
  setObjectName("keysettings");
  setWindowFlag(Qt::Tool);
  setFootButton(QStringLiteral("button_done"), QStringLiteral("Done"),
                [this] { button_doneClick(); });
  auto* grid = new QGridLayout(body());
  for (int a = 1; a <= 5; ++a) {
    grid->addWidget(new QLabel(QString::fromLatin1(kActions[a - 1]), body()), a - 1, 0);
    auto* box = new KeyBox([this, a] { combobox_1DropDown(a); }, body());
    box->setObjectName(QStringLiteral("combobox_%1").arg(a));
    box->setProperty("tag", a);
    // The designed list, until the first drop-down rebuilds it.
    for (const KeyName& k : kKeyNames)
      if (k.code != 48) box->addItem(QString::fromLatin1(k.name));
    grid->addWidget(box, a - 1, 1);
    boxes_[a - 1] = box;
    // boxes_ must already hold this box, because setboxes finds it through box(a).
    setboxes(a, state_.actionKeys[a - 1]);
  }
  auto* defaults = new ui::FlatButton(QStringLiteral("Defaults"), body());
  defaults->setObjectName("button_default");
  defaults->setFixedSize(80, 26);
  connect(defaults, &QPushButton::clicked, this, [this] { button_defaultClick(); });
  grid->addWidget(defaults, 5, 0);
}

void Tkeysettings::showEvent(QShowEvent* event) {
  if (QWidget* main = parentWidget()) move(main->frameGeometry().center() - rect().center());
  TiledDialog::showEvent(event);
}

void Tkeysettings::setboxes(int action, int code) { box(action)->setEditText(keyName(code)); }

// Rebuilds one box's list from kKeyNames, skipping "None" (code -1) and any name another box
// currently shows. For example, with box 2 showing "2 Key", opening box 1 lists every entry except
// "2 Key" and "None".
void Tkeysettings::combobox_1DropDown(int action) {
  QComboBox* own = box(action);
  QString text = own->currentText();
  own->clear();  // also empties the edit; the text is put back below
  for (const KeyName& k : kKeyNames) {
    if (k.code == -1) continue;
    QString name = QString::fromLatin1(k.name);
    bool taken = false;
    for (int other = 1; other <= 5; ++other)
      taken = taken || (other != action && box(other)->currentText() == name);
    if (!taken) own->addItem(name);
  }
  own->setEditText(text);
}

void Tkeysettings::button_defaultClick() {
  // Only the edit texts change here; nothing reaches state_.actionKeys until Done.
  for (int a = 1; a <= 5; ++a) box(a)->setEditText(keyName(kDefaultActionKeys[a - 1]));
}

void Tkeysettings::button_doneClick() {
  for (int a = 1; a <= 5; ++a) {
    QString text = box(a)->currentText();
    for (const KeyName& k : kKeyNames)
      if (text == QLatin1String(k.name)) state_.actionKeys[a - 1] = k.code;
  }
  if (saveSettings_) saveSettings_();
  hide();
}

}  // namespace quillax
