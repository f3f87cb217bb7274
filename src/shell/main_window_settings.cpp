// The main window's sounds, spectators and settings file: the parts built
// around the board and the chat pane, and the bot speed they store.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "client/clock_cards.h"
#include "client/game_board.h"
#include "client/seat_rows.h"
#include "client/session.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/key_settings.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/sounds.h"
#include "shell/watching.h"

#if QUILLAX_HAVE_HOST
#include "host/tserver.h"
#endif

namespace quillax {

// Builds Sounds and Spectators on top of the chat pane, the seats and the session, so it must run
// after those exist. Both send through the session and print system lines through this window.
void Tchat::buildSoundsAndSpectators() {
  auto send = [this](const std::string& m) { session_->send(m); };
  auto line = [this](const std::string& t) { systemLine(t); };
  Sounds::Services sound{send, line,
                         [this](int slot) -> std::optional<QString> {
                           // Slots outside 1..SeatRows::kSeats give no name, so Sounds gets
                           // nullopt instead of a label that does not exist.
                           if (slot < 1 || slot > SeatRows::kSeats) return std::nullopt;
                           return seats_->nameLabel(slot)->text();
                         },
                         [this] { saveSettings(); }};
  sounds_ = new Sounds(state_, std::move(sound),
                       options_.soundOutput ? options_.soundOutput() : makeSpeakerOutput(), this);
  // Sounds is tied to the chat pane's tenth phrase button, which is looked up by its object name.
  sounds_->attachTo(chat_->findChild<QPushButton*>("b_phrase10"));
  spectators_ = new Spectators(
      state_, *seats_,
      {send, line, [this](int seat) { session_->game()->cards().ViewScoreCard1Click(seat); }},
      this);
}

void Tchat::buildSettings() {
  // Settings reads and writes the controls through these parts. Bot speed and skill go through
  // this window's setters, so a value loaded from the file also ticks the menu item and reaches
  // the host.
  Settings::Parts parts;
  parts.window = this;
  parts.chat = chat_;
  parts.gamestart = gamestart_;
  parts.sounds = sounds_;
  parts.keys = keysettings_;
  parts.state = &state_;
  parts.botSpeed = [this] { return botSpeed(); };
  parts.setBotSpeed = [this](int ms) { setBotSpeed(ms); };
  parts.botSkill = [this] { return botSkill(); };
  parts.setBotSkill = [this](Skill s) { setBotSkill(s); };
  parts.tell = [this](const std::string& text) { systemLine(text); };
  // With an empty settingsFolder, Settings never writes a file, and every load reads as an empty
  // file.
  settings_ = std::make_unique<Settings>(options_.settingsFolder, std::move(parts));
}

void Tchat::saveSettings() { settings_->saveinifile(); }

// The current speed lives only as the "tag" property of the BotSpeed1 menu, and setBotSpeed is
// what writes it.
int Tchat::botSpeed() const { return findChild<QMenu*>("BotSpeed1")->property("tag").toInt(); }

void Tchat::setBotSpeed(int ms) {
  auto* menu = findChild<QMenu*>("BotSpeed1");
  menu->setProperty("tag", ms);
  // Only 1500 and 750 have their own items. Any other value, for example 1000 read from the file
  // or 1100, ticks "Normal1", while the tag keeps the exact number.
  const char* ticked = ms == 1500 ? "Slow1" : ms == 750 ? "Fast1" : "Normal1";
  menu->findChild<QAction*>(ticked)->setChecked(true);
#if QUILLAX_HAVE_HOST
  // When a host is built in, the server object is taken to be a TServer and is given the same
  // speed.
  static_cast<TServer*>(server_.get())->setBotSpeed(ms);
#endif
}

void Tchat::Fast1Click(QAction* item) {
  // Each speed item carries its milliseconds in its own tag, and the choice is stored at once.
  setBotSpeed(item->property("tag").toInt());
  saveSettings();
}

Skill Tchat::botSkill() const {
  return static_cast<Skill>(findChild<QMenu*>("BotSkill1")->property("tag").toInt());
}

void Tchat::setBotSkill(Skill skill) {
  auto* menu = findChild<QMenu*>("BotSkill1");
  menu->setProperty("tag", static_cast<int>(skill));
  // An item is ticked exactly when its tag equals the skill, and every other item is unticked.
  for (QAction* a : menu->actions()) a->setChecked(a->property("tag").toInt() == static_cast<int>(skill));
#if QUILLAX_HAVE_HOST
  static_cast<TServer*>(server_.get())->setBotSkill(skill);
#endif
}

void Tchat::BotSkillClick(QAction* item) {
  // The skill item's tag holds the Skill's integer value, and the choice is stored at once.
  setBotSkill(static_cast<Skill>(item->property("tag").toInt()));
  saveSettings();
}

}  // namespace quillax
