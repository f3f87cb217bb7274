/*
 * Moves the player's preferences between the live controls and the settings file. gather() reads
 * every control and client-state field into a Preferences, and apply() pushes one back.
 * loadinifile() reads the file over the current values and applies the result. On the first load
 * it keeps whatever the player had already changed since construction. saveinifile() and
 * savePhrases() write only after a finished load, never during one, and only when there is a
 * folder. Each rereads the file first, so that other programs' sections survive.
 */
#include "settings.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>

#include "shell/chat_pane.h"
#include "shell/colour_text.h"
#include "shell/game_start.h"
#include "shell/key_settings.h"
#include "shell/sounds.h"
#include "ui/chat_view.h"
#include "ui/picture_check.h"

namespace quillax {

namespace {

// What the player changed from the start values before the first load wins
// over the file; arrays are compared item by item.
template <class T>
void keepChanged(const T& now, const T& start, T& loaded) {
  // For example, with a start of 10, a current 12 and 8 in the file, the result is 12. A current
  // 10 leaves the file's 8.
  if (now != start) loaded = now;
}
template <class T, std::size_t N>
void keepChanged(const std::array<T, N>& now, const std::array<T, N>& start, std::array<T, N>& loaded) {
  for (std::size_t i = 0; i < N; ++i) keepChanged(now[i], start[i], loaded[i]);
}

// The placement is not among them: the window system moves a new window
// as it likes, and the stored placement is where the player left it.
bool keepChangedPreferences(const Preferences& now, const Preferences& start, Preferences& loaded) {
  // A copy taken before merging, used to tell whether any kept change differs from what the file
  // holds.
  const Preferences before = loaded;
  keepChanged(now.textSize, start.textSize, loaded.textSize);
  keepChanged(now.textColour, start.textColour, loaded.textColour);
  keepChanged(now.timePerTurn, start.timePerTurn, loaded.timePerTurn);
  keepChanged(now.allowBot, start.allowBot, loaded.allowBot);
  keepChanged(now.allPlay, start.allPlay, loaded.allPlay);
  keepChanged(now.botSpeed, start.botSpeed, loaded.botSpeed);
  keepChanged(now.botSkill, start.botSkill, loaded.botSkill);
  keepChanged(now.turnSound, start.turnSound, loaded.turnSound);
  keepChanged(now.playerPhraseSounds, start.playerPhraseSounds, loaded.playerPhraseSounds);
  keepChanged(now.playSounds, start.playSounds, loaded.playSounds);
  keepChanged(now.usePos, start.usePos, loaded.usePos);
  keepChanged(now.keys, start.keys, loaded.keys);
  keepChanged(now.posTop, start.posTop, loaded.posTop);
  keepChanged(now.posLeft, start.posLeft, loaded.posLeft);
  keepChanged(now.phrases, start.phrases, loaded.phrases);
  // Returns true only when the merge changed something, which makes the caller write the file
  // back.
  return !(loaded == before);
}

}  // namespace

Settings::Settings(QString folder, Parts parts)
    : folder_(std::move(folder)), parts_(std::move(parts)) {
  // start_ holds the controls' values at construction. The first load compares against it to find
  // what the player changed before that load.
  start_ = gather();  // once every member gather() reads is set
}

std::string Settings::path() const {
  // With no folder the path is empty; mayWrite and loadinifile both check the folder before the
  // path is used.
  if (folder_.isEmpty()) return {};
  return QDir(folder_).filePath(QString::fromLatin1(kSettingsFileName)).toStdString();
}

Preferences Settings::gather() const {
  Preferences p;
  const ClientState& s = *parts_.state;
  p.textSize = parts_.chat->view()->textSize();
  // Once a placement has been applied or saved, it stands for the frame instead of the window's
  // current geometry.
  QRect frame = placement_.value_or(parts_.window->frameGeometry());
  p.top = frame.top();
  p.left = frame.left();
  p.width = frame.width();
  p.height = frame.height();
  p.textColour = colourToText(parts_.chat->ownColour());
  p.timePerTurn = parts_.gamestart->creationTime()->value();
  p.allowBot = parts_.gamestart->findChild<ui::PictureCheckBox*>("image_bot")->tag();
  p.allPlay = parts_.gamestart->findChild<ui::PictureCheckBox*>("image_allplay")->tag();
  // When no getters are given, the defaults are 1100 and kDefaultSkill.
  p.botSpeed = parts_.botSpeed ? parts_.botSpeed() : 1100;
  p.botSkill = parts_.botSkill ? parts_.botSkill() : kDefaultSkill;
  p.turnSound = parts_.sounds->turnSound();
  p.playerPhraseSounds = parts_.sounds->playerPhraseSounds();
  p.playSounds = parts_.sounds->playSounds();
  p.usePos = s.useCustomLayout;
  p.keys = s.actionKeys;
  p.posTop = s.customTop;
  p.posLeft = s.customLeft;
  // Phrases are stored as UTF-8 bytes, and apply turns them back with fromStdString.
  for (int i = 0; i < 9; ++i) p.phrases[i] = parts_.chat->phrase(i + 1).toUtf8().toStdString();
  return p;
}

void Settings::apply(const Preferences& p) {
  ClientState& s = *parts_.state;
  parts_.chat->setTextSize(p.textSize);  // ticks "N" and the size, or none
  QMainWindow* w = parts_.window;
  // The file holds the outer frame, but resize takes the inner size. For example, a 776x574 frame
  // with 16x39 of decoration resizes the window to 760x535.
  QSize frameExtra = w->frameGeometry().size() - w->geometry().size();
  w->resize(QSize(p.width, p.height) - frameExtra);
  w->move(p.left, p.top);
  // The placement is remembered as it was requested, not read back from the window.
  placement_ = QRect(p.left, p.top, p.width, p.height);
  // A colour text that cannot be read falls back to black.
  parts_.chat->setOwnColour(colourFromText(p.textColour).value_or(QColor(0, 0, 0)));
  parts_.gamestart->creationTime()->setValue(p.timePerTurn);
  parts_.gamestart->changebox(QStringLiteral("image_bot"), p.allowBot);
  parts_.gamestart->changebox(QStringLiteral("image_allplay"), p.allPlay);
  if (parts_.setBotSpeed) parts_.setBotSpeed(p.botSpeed);
  if (parts_.setBotSkill) parts_.setBotSkill(p.botSkill);
  parts_.sounds->setTurnSound(p.turnSound);
  for (int i = 0; i < 9; ++i)
    if (!p.phrases[i].empty()) parts_.chat->setPhrase(i + 1, QString::fromStdString(p.phrases[i]));
  for (int a = 1; a <= 5; ++a) {
    s.actionKeys[a - 1] = p.keys[a - 1];
    // Each key goes both into the client state and into the key-settings boxes. The actions are
    // numbered 1 to 5.
    parts_.keys->setboxes(a, p.keys[a - 1]);
  }
  s.customTop = p.posTop;
  s.customLeft = p.posLeft;
  s.useCustomLayout = p.usePos;
  // When the menu item is absent, only the state is set.
  if (auto* item = w->findChild<QAction*>("UseCustomLetterPositioning1"))
    item->setChecked(p.usePos);
  parts_.sounds->setPlaySounds(p.playSounds);
  parts_.sounds->setPlayerPhraseSounds(p.playerPhraseSounds);
}

void Settings::loadinifile() {
  const Preferences now = gather();
  Preferences p = now;
  // Without a folder the file reads as empty, so every key takes its fallback. The position
  // fallbacks come from a default ClientState.
  readPreferences(ProfileFile(folder_.isEmpty() ? std::string() : readWholeFile(path())), p,
                  ClientState{}.customTop, ClientState{}.customLeft);
  const bool first = !loaded_;
  // Only the first load merges the player's changes; on later loads the file wins.
  const bool kept = first && keepChangedPreferences(now, start_, p);
  // Any save requested while apply runs is refused by mayWrite, so a partly applied state is never
  // written.
  loading_ = true;
  apply(p);
  loading_ = false;
  loaded_ = true;
  // The kept changes are written back at once, together with the placement that was just applied.
  if (kept) saveinifile(placement_);
}

bool Settings::mayWrite() const {
  // Before the first load the controls hold start values, not the player's.
  return loaded_ && !loading_ && !folder_.isEmpty();
}

void Settings::write(const std::function<void(ProfileFile&)>& edit) {
  // Read afresh: the lobby may have changed its own sections meanwhile.
  ProfileFile file(readWholeFile(path()));
  edit(file);
  try {
    replaceFileAtomically(path(), file.text());
    toldWriteFailure_ = false;
  } catch (const std::runtime_error& e) {
    // A write failure is told once, until a write succeeds again. Two failed saves in a row give a
    // single line.
    if (!toldWriteFailure_ && parts_.tell) parts_.tell(e.what());
    toldWriteFailure_ = true;
  }
}

void Settings::saveinifile(std::optional<QRect> placement) {
  if (!mayWrite()) return;
  // The given placement is used, or else the window's current frame.
  placement_ = placement.value_or(parts_.window->frameGeometry());
  Preferences p = gather();
  write([&](ProfileFile& f) { writePreferences(f, p); });
}

void Settings::savePhrases() {
  if (!mayWrite()) return;
  Preferences p = gather();
  // Only the nine phrase keys are written; every other key in the file stays as it is.
  write([&](ProfileFile& f) { writePhrases(f, p.phrases); });
}

}  // namespace quillax
