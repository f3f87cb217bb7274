#include "launch.h"

namespace quillax {

Launch readLaunch(const QStringList& params) {
  Launch l;
  if (params.isEmpty()) {
    l.mode = LaunchMode::Solo;
    l.ownName = "You";
    l.hostAddress = "127.0.0.1";
    return l;
  }
  if (params.size() < 3) return l;
  l.ownName = params[0].toStdString();
  l.hostAddress = params[1].toStdString();
  l.mode = params[2] == QLatin1String("true") ? LaunchMode::Hosted : LaunchMode::Joined;
  return l;
}

QRect placementToSave(const QRect& frame, const QRect& workArea) {
  QRect r = frame;
  if (r.width() > workArea.width()) r.setWidth(r.width() - 15);
  if (r.height() > workArea.height()) r.setHeight(r.height() - 15);
  return r;
}

}  // namespace quillax
