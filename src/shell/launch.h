#pragma once
// Pure start-up decisions: the launch mode from the command line, and the
// window placement to save on close.
#include <QRect>
#include <QStringList>

#include <string>

namespace quillax {

enum class LaunchMode { Solo, Hosted, Joined, Incomplete };

struct Launch {
  LaunchMode mode = LaunchMode::Incomplete;
  std::string ownName;
  std::string hostAddress;
};

// The parameters after the program's name: none is a solo game; player name,
// host address and "true" (exactly) hosts; any other third word joins; one
// or two parameters make no connection. Parameters after the third are
// ignored.
Launch readLaunch(const QStringList& params);

// The placement to remember for a window closing at `frame`: a window wider
// (taller) than the work area is saved 15 pixels narrower (lower), one step
// per close, so a placement that no longer fits shrinks until it does.
// A lone "--help" (or "-h") or "--version" asks for a text and nothing else:
// no window, no instance guard. With any other parameter beside it, it is an
// ordinary parameter of a launch.
enum class InfoRequest { None, Help, Version };
InfoRequest readInfoRequest(const QStringList& params);

// The text printed for `--help`; the folders are where the settings and the
// tally file go.
std::string helpText(const QString& settingsFolder, const QString& tallyFolder);
// The text printed for `--version`.
std::string versionText();

QRect placementToSave(const QRect& frame, const QRect& workArea);

}  // namespace quillax
