/*
 * Downloads an installer to a file, then fetches the file at the same address plus ".sha256", and
 * hands the installer over only once its digest matches and it has been made executable. start
 * opens the file and sends the GET. headersArrived, bodyData and fileDone follow the reply,
 * writing each block to the file and feeding it to hash_. fileDone then requests the digest file,
 * whose end runs digestDone. Every stop or failure goes through fail, which aborts the reply,
 * deletes the file while ownsFile_ holds, and reports through events_. Only one reply_ is live at
 * a time.
 */
#include "shell/installer_transfer.h"

#include <QHostAddress>
#include <QNetworkRequest>

#include <cctype>

namespace quillax {
namespace {

// A digest file is one line, "<64 hex digits>  <name>"; anything much
// longer is not one.
constexpr qsizetype kMaxDigestFileBytes = 4096;

// The digest a checksum file states: its first word, 64 hex digits.
QByteArray statedDigest(const QByteArray& text) {
  // The text is trimmed and cut at the first whitespace, so "<64 hex>  setup.exe" leaves just the
  // 64-character word. Any other length, or a non-hex character, gives an empty result, which
  // digestDone reports.
  QByteArray word = text.trimmed();
  qsizetype end = 0;
  while (end < word.size() && !std::isspace(static_cast<unsigned char>(word[end]))) ++end;
  word.truncate(end);
  if (word.size() != 64) return {};
  for (char c : word)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
  // The 64 hex digits become 32 raw bytes, the form hash_.result() is compared against.
  return QByteArray::fromHex(word);
}

QUrl digestAddress(const QUrl& address) {
  QUrl digest = address;
  // Only the path changes: "/dl/setup.exe" becomes "/dl/setup.exe.sha256", while the host and
  // query are kept.
  digest.setPath(address.path() + QStringLiteral(".sha256"));
  return digest;
}

}  // namespace

InstallerTransfer::InstallerTransfer(QNetworkAccessManager& http, Events events)
    : http_(http), events_(std::move(events)) {}

InstallerTransfer::~InstallerTransfer() {
  // If the object dies mid-transfer, the reply is aborted and a file it still owns is deleted.
  if (QNetworkReply* reply = takeReply()) reply->abort();
  file_.close();
  if (ownsFile_) file_.remove();
}

bool InstallerTransfer::secure(const QUrl& address) {
  if (address.scheme() == QLatin1String("https")) return true;
  if (address.scheme() != QLatin1String("http")) return false;
  QHostAddress host;
  // Plain http passes only for a literal loopback IP such as 127.0.0.1. A host name like
  // "localhost" fails setAddress and is refused.
  return host.setAddress(address.host()) && host.isLoopback();
}

bool InstallerTransfer::start(const QUrl& address, const QString& path) {
  // A second start while a transfer runs returns false without calling fail, so the running
  // transfer's events are untouched.
  if (running()) return false;
  if (!secure(address)) {
    fail(QStringLiteral("The download address is not secure: ") + address.toDisplayString());
    return false;
  }
  file_.close();
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    fail(QStringLiteral("Cannot create ") + path + QStringLiteral(": ") + file_.errorString());
    return false;
  }
  // From here until verification the file counts as ours, so any failure or the destructor removes
  // the partial download.
  ownsFile_ = true;
  address_ = address;
  hash_.reset();
  received_ = 0;
  writeFailed_ = false;
  stopping_ = false;
  reply_ = get(address);
  // The handlers use reply_ as their context object, so they go away with the reply, and takeReply
  // disconnects them early.
  QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [this] { headersArrived(); });
  QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] { bodyData(); });
  QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { fileDone(); });
  return true;
}

QNetworkReply* InstallerTransfer::get(const QUrl& address) {
  QNetworkRequest request(address);
  // HTTP/2 is switched off for these requests, and every request carries this fixed user-agent
  // string.
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  // Never from a secure address to a plain one.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  return http_.get(request);
}

void InstallerTransfer::stop() {
  if (!running()) return;
  stopping_ = true;
  // Aborting ends the reply; fileDone or digestDone then sees stopping_ and reports the stop with
  // stopped set to true.
  reply_->abort();  // its end reports the stop
}

void InstallerTransfer::headersArrived() {
  // The count reported is one more than the raw header pairs, so 5 pairs give 6.
  if (events_.headers) events_.headers(1 + static_cast<int>(reply_->rawHeaderPairs().size()));
}

void InstallerTransfer::bodyData() {
  QByteArray block = reply_->readAll();
  // Empty reads are skipped, so received only fires on progress.
  if (block.isEmpty()) return;
  if (file_.write(block) != block.size()) {
    // A disk that fills up is a failed transfer, never an installer to run.
    writeFailed_ = true;
    reply_->abort();
    return;
  }
  hash_.addData(block);
  // received_ is a running total, and the fetched event later reports the same number.
  received_ += block.size();
  if (events_.received) events_.received(received_);
}

QNetworkReply* InstallerTransfer::takeReply() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  if (reply) {
    // Disconnecting first keeps a late signal from re-entering these handlers. deleteLater is used
    // because this may run inside the reply's own signal.
    QObject::disconnect(reply, nullptr, reply, nullptr);  // the handlers above
    reply->deleteLater();
  }
  return reply;
}

void InstallerTransfer::fileDone() {
  // This picks up bytes still buffered after the last readyRead. It is skipped after an error or a
  // failed write.
  if (reply_->error() == QNetworkReply::NoError && !writeFailed_) bodyData();
  QNetworkReply* reply = takeReply();
  const QString cannotWrite = QStringLiteral("Cannot write ") + file_.fileName() + QStringLiteral(": ");
  // The order of checks matters. A stop is reported first. A write failure comes next, since its
  // own abort left a network error that would otherwise hide the real cause.
  if (stopping_) return fail(QStringLiteral("The download was stopped."), true);
  if (writeFailed_) return fail(cannotWrite + file_.errorString());
  if (reply->error() != QNetworkReply::NoError) return fail(reply->errorString());
  // A redirect may have led elsewhere: where the bytes came from counts.
  if (!secure(reply->url()))
    return fail(QStringLiteral("The download came from an address that is not secure: ") +
                reply->url().toDisplayString());
  // Flushing before close catches a write error that would otherwise be lost when the file is
  // closed.
  if (!file_.flush()) return fail(cannotWrite + file_.errorString());
  file_.close();
  // fetched fires after the file is complete but before its checksum is known, so the file is not
  // yet verified at this point.
  if (events_.fetched) events_.fetched(received_);

  digestText_.clear();
  // The digest address comes from the requested address_, not from where a redirect may have led.
  reply_ = get(digestAddress(address_));
  QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] {
    digestText_ += reply_->readAll();
    // Past 4096 bytes the reply is aborted, and digestDone then reports a checksum file that is
    // not one.
    if (digestText_.size() > kMaxDigestFileBytes) reply_->abort();
  });
  QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { digestDone(); });
}

void InstallerTransfer::digestDone() {
  if (reply_->error() == QNetworkReply::NoError) digestText_ += reply_->readAll();
  QNetworkReply* reply = takeReply();
  if (stopping_) return fail(QStringLiteral("The download was stopped."), true);
  // The size check comes before the error check because the over-size abort also leaves a network
  // error.
  if (digestText_.size() > kMaxDigestFileBytes)
    return fail(QStringLiteral("The installer's checksum file is not one."));
  if (reply->error() != QNetworkReply::NoError)
    return fail(QStringLiteral("The installer's checksum could not be fetched: ") + reply->errorString());
  if (!secure(reply->url()))
    return fail(QStringLiteral("The checksum came from an address that is not secure: ") +
                reply->url().toDisplayString());
  QByteArray stated = statedDigest(digestText_);
  if (stated.isEmpty()) return fail(QStringLiteral("The installer's checksum file holds no SHA-256 digest."));
  // Raw 32-byte digests are compared; any mismatch ends in fail, which deletes the installer.
  if (stated != hash_.result()) return fail(QStringLiteral("The downloaded installer does not match its checksum."));
  // Only now may it become a program: a download arrives without the
  // execute bit this platform needs.
  const QString path = file_.fileName();
  const auto executable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  if (!QFile::setPermissions(path, QFile::permissions(path) | executable))
    return fail(QStringLiteral("Cannot make ") + path + QStringLiteral(" a program."));
  // Clearing ownsFile_ keeps the destructor and any later fail from deleting the verified
  // installer now handed over.
  ownsFile_ = false;
  if (events_.verified) events_.verified(path);
}

void InstallerTransfer::fail(const QString& reason, bool stopped) {
  if (QNetworkReply* reply = takeReply()) reply->abort();
  // Nothing unchecked stays behind to be run by anyone later.
  file_.close();
  if (ownsFile_) file_.remove();
  // Reset so a later destructor or failure does not remove a file this transfer no longer holds.
  ownsFile_ = false;
  if (events_.failed) events_.failed(reason, stopped);
}

}  // namespace quillax
