#pragma once
// quillax-host run as its own process for a test: started on a port the
// system picks, its log collected, killed at the end.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace quillax::test {

class DedicatedHost {
 public:
  explicit DedicatedHost(QString program) : program_(std::move(program)) {}
  ~DedicatedHost();
  DedicatedHost(const DedicatedHost&) = delete;
  DedicatedHost& operator=(const DedicatedHost&) = delete;

  // Starts the host and reads its port from the log; 0 when it did not come up.
  int start(QStringList extra = {});
  // Pumps the event loop until the log holds `text`.
  bool logShows(const QString& text);

  QProcess proc;
  QByteArray log;

 private:
  QString program_;
};

}  // namespace quillax::test
