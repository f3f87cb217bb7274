#pragma once
// Fetches the lobby installer into a file and checks it before anything may
// run it.
//
// The installer comes only over HTTPS (a plain HTTP address is refused,
// loopback test servers aside), and it is checked against the SHA-256
// digest published beside it, "<address>.sha256", fetched over the same
// secure address. Only a file that matches is marked executable; on any
// failure, a stop included, the file is deleted, so nothing unchecked is left
// to be run later either.
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace quillax {

class InstallerTransfer {
 public:
  struct Events {
    std::function<void(int lines)> headers;        // the status line and headers arrived
    std::function<void(qint64 total)> received;    // a block of the body, the count so far
    std::function<void(qint64 size)> fetched;      // the whole file; its digest is now fetched
    std::function<void(const QString& path)> verified;  // checked and executable
    // The transfer ended without an installer; `stopped` when stop() ended it.
    std::function<void(const QString& reason, bool stopped)> failed;
  };

  InstallerTransfer(QNetworkAccessManager& http, Events events);
  ~InstallerTransfer();  // a running transfer is stopped without an event

  // HTTPS, or plain HTTP to a loopback address (a test server).
  static bool secure(const QUrl& address);

  bool running() const { return reply_ != nullptr; }
  // Starts fetching `address` into the file `path` (created or emptied).
  // Returns false, with `failed` already told, when it cannot start.
  bool start(const QUrl& address, const QString& path);
  void stop();

 private:
  QNetworkReply* get(const QUrl& address);
  void headersArrived();
  void bodyData();
  void fileDone();
  void digestDone();
  void fail(const QString& reason, bool stopped = false);
  // Ends the current reply; its events no longer reach this transfer.
  QNetworkReply* takeReply();

  QNetworkAccessManager& http_;
  Events events_;
  QUrl address_;
  QPointer<QNetworkReply> reply_;
  QFile file_;
  QCryptographicHash hash_{QCryptographicHash::Sha256};
  qint64 received_ = 0;
  QByteArray digestText_;
  bool writeFailed_ = false;
  bool stopping_ = false;
  bool ownsFile_ = false;  // the file is ours and not yet checked
};

}  // namespace quillax
