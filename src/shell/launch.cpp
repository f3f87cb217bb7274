/*
 * Turns the words after the program's name into a launch mode or an info request, builds the help
 * and version texts, and trims a closing window's frame for saving. None of it touches a window.
 */
#include "launch.h"

#include "net/version.h"
#include "net/wire.h"

namespace quillax {

Launch readLaunch(const QStringList& params) {
  Launch l;
  // With no parameters, this is a solo game as "You" against the local address.
  if (params.isEmpty()) {
    l.mode = LaunchMode::Solo;
    l.ownName = "You";
    l.hostAddress = "127.0.0.1";
    return l;
  }
  // One or two parameters leave the defaults: Incomplete, with an empty name and address.
  if (params.size() < 3) return l;
  // The host admits the name with "_" for "+"; the game sends it so too,
  // also in the start request, where a "+" would shift the fields.
  l.ownName = wire::admittedName(params[0].toStdString());
  l.hostAddress = params[1].toStdString();
  l.mode = params[2] == QLatin1String("true") ? LaunchMode::Hosted : LaunchMode::Joined;
  return l;
}

InfoRequest readInfoRequest(const QStringList& params) {
  // Only a single parameter can be an info request; "--help" next to other words is left to
  // readLaunch.
  if (params.size() != 1) return InfoRequest::None;
  if (params[0] == QLatin1String("--help") || params[0] == QLatin1String("-h"))
    return InfoRequest::Help;
  if (params[0] == QLatin1String("--version")) return InfoRequest::Version;
  return InfoRequest::None;
}

std::string helpText(const QString& settingsFolder, const QString& tallyFolder) {
  auto shown = [](const QString& folder) {
    // An empty folder means that data is not saved, and the text says so.
    return folder.isEmpty() ? std::string("(none: not saved)") : folder.toStdString();
  };
  return "Usage: quillax [NAME HOST true|false]\n"
         "Quillax, a word-dice game for up to four players.\n"
         "With no parameters, starts a solo game against the computer player.\n"
         "  NAME HOST true    play as NAME and host the match on this computer\n"
         "  NAME HOST false   play as NAME in the match hosted at address HOST\n"
         "                    (port 7772)\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "Settings are kept in " + shown(settingsFolder) + "\n"
         "The tally is kept in " + shown(tallyFolder) + "\n";
}

std::string versionText() { return "quillax " + std::string(kProgramVersion) + "\n"; }

QRect placementToSave(const QRect& frame, const QRect& workArea) {
  QRect r = frame;
  // Each call takes only one step and leaves the position untouched: a 2000-pixel-wide frame in a
  // 1920-pixel work area is saved 1985 wide.
  if (r.width() > workArea.width()) r.setWidth(r.width() - 15);
  if (r.height() > workArea.height()) r.setHeight(r.height() - 15);
  return r;
}

}  // namespace quillax
