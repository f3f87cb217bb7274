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
QRect placementToSave(const QRect& frame, const QRect& workArea);

}  // namespace quillax
