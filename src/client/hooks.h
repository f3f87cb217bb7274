#pragma once
// What the client's game parts need from the rest of the main window. Every
// hook may be left empty; an empty hook does nothing (or reads as false).
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace quillax {

struct SessionHooks {
  std::function<void(const std::string& text)> systemLine;
  std::function<void(std::string_view fields)> chatrecieved;
  std::function<void(std::string_view fields)> playasound;
  std::function<void(std::string_view fields)> justwatching;
  std::function<void(const std::string& name)> playsounds;  // event sound
  std::function<void()> loadinifile;
  // The host gave this client its slot (state's own slot and logged-in flag).
  std::function<void()> loggedIn;
  std::function<void(const std::string& entry)> addSpectator;
  // Removes the entry; false when it was not listed.
  std::function<bool(const std::string& entry)> removeSpectator;
  std::function<void(const QString& text)> messageBox;  // modal
  std::function<void()> closeWindow;
  // The host went away or removed the player: tell the player, then close.
  // Empty: the window just closes.
  std::function<void()> connectionLost;
  // The match's end, for the tally: the winner text, or "addtomine" when the
  // player won. Called once per match, only for a seated player.
  std::function<void(const std::string& winner)> addgame;
  // Whether "Just Watch" is checked, and its unchecking at a match start.
  std::function<bool()> watching;
  std::function<void()> unwatch;
  // The custom layout or its switch changed: write the settings file.
  std::function<void()> saveSettings;
  // The chat line, where keys go while "Type In Chat" is ticked.
  std::function<QWidget*()> chatLine;
  // The hosting player asks for a new match (the result panel's button).
  std::function<void()> startClick;
};

}  // namespace quillax
