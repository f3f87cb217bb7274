/*
 * Runs the host program as a child process with a system-chosen port and a fixed bot speed, and
 * gathers its stderr into log while the event loop is pumped.
 */
#include "support/host_process.h"

#include <QRegularExpression>

#include "support/pump.h"

namespace quillax::test {

DedicatedHost::~DedicatedHost() {
  if (proc.state() != QProcess::NotRunning) {
    proc.kill();
    proc.waitForFinished(5000);
  }
}

int DedicatedHost::start(QStringList extra) {
  proc.start(program_, QStringList{"--port", "0", "--bot-speed", "750"} + extra);
  if (!proc.waitForStarted(5000)) return 0;
  QRegularExpression listening("listening on port (\\d+)");
  int port = 0;
  // Polls stderr in 10 ms steps and matches against the whole log each time. It stops once a port
  // is read or the process has ended; a timeout or an exit leaves port at 0.
  pumpUntil([&] {
    proc.waitForReadyRead(10);
    log += proc.readAllStandardError();
    auto m = listening.match(QString::fromUtf8(log));
    if (m.hasMatch()) port = m.captured(1).toInt();
    return port != 0 || proc.state() == QProcess::NotRunning;
  });
  return port;
}

bool DedicatedHost::logShows(const QString& text) {
  return pumpUntil([&] {
    proc.waitForReadyRead(10);
    log += proc.readAllStandardError();
    return log.contains(text.toUtf8());
  });
}

}  // namespace quillax::test
