// The lobby download window against a real HTTP server on loopback that the
// test feeds by hand, so every step of the transfer can be looked at.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

#include "shell/about_window.h"
#include "shell/download_window.h"
#include "shell/installer_transfer.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;

namespace {

// An HTTP server that answers one GET at a time with what the test sends,
// whether the client opens a new connection for it or reuses one.
struct HandFedServer {
  QTcpServer server;
  QTcpSocket* client = nullptr;  // the connection of the request being answered
  QByteArray request;
  // Every request seen so far, as its socket and header bytes in arrival order; answered counts
  // how many waitForRequest has taken.
  std::vector<std::pair<QTcpSocket*, QByteArray>> requests;
  std::size_t answered = 0;

  HandFedServer() {
    // Port 0 lets the system pick a free port, which url() reads back from the server.
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      QTcpSocket* c = server.nextPendingConnection();
      // Each connection gets its own buffer, kept alive by the lambda, so partial reads from one
      // connection never mix with another's.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(c, &QTcpSocket::readyRead, [this, c, buffer] {
        *buffer += c->readAll();
        // A request ends at the first blank line; these GETs carry no body, so the head is the
        // whole request. The loop also splits several requests that arrive in a single read.
        for (qsizetype end; (end = buffer->indexOf("\r\n\r\n")) >= 0;) {
          requests.emplace_back(c, buffer->left(end + 4));
          buffer->remove(0, end + 4);
        }
      });
    });
  }
  QUrl url(const QString& file) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/files/%2").arg(server.serverPort()).arg(file));
  }
  // Waits for the next request.
  bool waitForRequest() {
    // Pumps the event loop until an unanswered request exists, then makes its socket the one to
    // answer on; this is what lets fresh and reused connections both work.
    if (!pumpUntil([this] { return requests.size() > answered; })) return false;
    client = requests[answered].first;
    request = requests[answered].second;
    ++answered;
    return true;
  }
  // Only the head is written here; the body follows in separate calls so the test can look at the
  // window between chunks. Content-Length tells the client when the body is complete.
  void head(int length, const char* status = "200 OK") {
    client->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: application/octet-stream\r\n" +
                  "Content-Length: " + QByteArray::number(length) + "\r\n\r\n");
  }
  void body(const QByteArray& bytes) { client->write(bytes); }
  // Answers the next request, which must be for the digest of `file`.
  bool answerDigest(const QByteArray& text) {
    if (!waitForRequest()) return false;
    // The digest is fetched from the installer's own path with ".sha256" added.
    EXPECT_TRUE(request.startsWith("GET /files/velmarlobbysetup.exe.sha256 HTTP/1.1\r\n")) << request.constData();
    head(static_cast<int>(text.size()));
    body(text);
    return true;
  }
  static QByteArray digestOf(const QByteArray& bytes) {
    // The line has the form sha256sum writes: lowercase hex, two spaces, the file name and a
    // newline.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  velmarlobbysetup.exe\n";
  }
};

// Builds a download window that fetches from the hand-fed server into a fresh temporary folder,
// with starts, boxes and exits recorded. window is declared last, so it is destroyed before the
// server and the folder it uses.
struct Download {
  QTemporaryDir dir;
  HandFedServer http;
  std::vector<std::pair<QString, QStringList>> started;
  // What the fake start returns, so a test can make the installer fail to launch.
  bool startWorks = true;
  std::vector<QString> boxes;
  int exits = 0;
  std::unique_ptr<Tdownload> window;

  // The default lobby path does not exist, so the lobby counts as not installed unless a test
  // passes a real file.
  explicit Download(const QString& lobbyPath = QStringLiteral("/nonexistent/VelmarLobby")) {
    Tdownload::Services s;
    s.address = http.url(QStringLiteral("velmarlobbysetup.exe"));
    s.folder = dir.path();
    s.lobbyPath = lobbyPath;
    s.start = [this](const QString& p, const QStringList& a) {
      started.emplace_back(p, a);
      return startWorks;
    };
    s.messageBox = [this](const QString& t) { boxes.push_back(t); };
    s.exitGame = [this] { ++exits; };
    window = std::make_unique<Tdownload>(std::move(s));
  }
  QString text(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
  QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
  bool waitFor(const char* name, const QString& value) {
    // On a timeout the label's actual text is reported, which shows where the transfer stopped.
    bool ok = pumpUntil([&] { return text(name) == value; });
    if (!ok) ADD_FAILURE() << name << " is \"" << text(name).toStdString() << "\", not \""
                           << value.toStdString() << "\"";
    return ok;
  }
  QString installer() const { return QDir(dir.path()).filePath(QStringLiteral("velmarlobbysetup.exe")); }
  QByteArray saved() const {
    QFile f(installer());
    // If the file is missing, the open fails and the bytes read back are empty.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

TEST(DownloadWindow, TheLabelsFollowTheTransferAndTheInstallerStarts) {
  Download d;
  EXPECT_EQ(d.window->windowTitle(), "Download The Velmar Lobby");
  EXPECT_EQ(d.window->size(), QSize(724, 500));
  EXPECT_FALSE(d.button("abortbutton")->isEnabled());
  d.button("getbutton")->click();
  EXPECT_EQ(d.text("infolabel"), "Loading");
  // The window reports state 1 while a transfer runs, and the buttons swap so that only Stop can
  // be pressed.
  EXPECT_EQ(d.window->state(), 1);
  EXPECT_FALSE(d.button("getbutton")->isEnabled());
  EXPECT_TRUE(d.button("abortbutton")->isEnabled());
  ASSERT_TRUE(d.http.waitForRequest());
  EXPECT_TRUE(d.http.request.startsWith("GET /files/velmarlobbysetup.exe HTTP/1.1\r\n"));
  // The request carries the fixed User-Agent header that the window sends.
  EXPECT_TRUE(d.http.request.contains("User-Agent: Mozilla/3.0 (compatible)\r\n"));

  d.http.head(3000);  // a status line and two headers: three dots
  ASSERT_TRUE(d.waitFor("infolabel3", "Downloading: velmarlobbysetup.exe"));
  EXPECT_EQ(d.text("infolabel"), "Loading...");
  EXPECT_EQ(d.text("infolabel2"), "velmarlobbysetup.exe");
  d.http.body(QByteArray(1000, 'a'));
  // Progress shows the running total: 1000, then 1000 + 1500 = 2500, then "Received" with the full
  // 3000 once Content-Length is reached.
  ASSERT_TRUE(d.waitFor("infolabel", "1000 bytes"));
  d.http.body(QByteArray(1500, 'b'));
  ASSERT_TRUE(d.waitFor("infolabel", "2500 bytes"));
  // Nothing is started before the whole body has arrived.
  EXPECT_TRUE(d.started.empty());
  d.http.body(QByteArray(500, 'c'));
  ASSERT_TRUE(d.waitFor("infolabel", "Received 3000 bytes"));
  // Nothing runs, and nothing is executable, before the digest agrees.
  const QByteArray installer = QByteArray(1000, 'a') + QByteArray(1500, 'b') + QByteArray(500, 'c');
  EXPECT_EQ(d.text("infolabel3"), "Checking: velmarlobbysetup.exe");
  EXPECT_FALSE(QFile::permissions(d.installer()) & QFileDevice::ExeOwner);
  ASSERT_TRUE(d.http.answerDigest(HandFedServer::digestOf(installer)));
  // Only after the digest agrees is the saved file made executable and started with its
  // silent-install arguments.
  ASSERT_TRUE(d.waitFor("infolabel3", "Installing"));
  EXPECT_EQ(d.saved(), installer);
  ASSERT_EQ(d.started.size(), 1u);
  EXPECT_EQ(d.started[0].first, d.installer());
  EXPECT_EQ(d.started[0].second, (QStringList{"/SP-", "/silent", "/noicons"}));
  EXPECT_TRUE(QFile::permissions(d.installer()) & QFileDevice::ExeOwner);
  EXPECT_EQ(d.exits, 1);  // the game closes for the installer
  // Once the start succeeds, the buttons go back to idle.
  EXPECT_TRUE(d.button("getbutton")->isEnabled());
  EXPECT_FALSE(d.button("abortbutton")->isEnabled());
}

TEST(DownloadWindow, StopMidTransferInstallsNothingAndTheNextDownloadStartsAfresh) {
  Download d;
  d.button("getbutton")->click();
  ASSERT_TRUE(d.http.waitForRequest());
  d.http.head(3000);
  d.http.body(QByteArray(1000, 'a'));
  ASSERT_TRUE(d.waitFor("infolabel", "1000 bytes"));
  // Stop after 1000 of 3000 bytes; state 2 marks the stopped transfer.
  d.button("abortbutton")->click();
  ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
  EXPECT_EQ(d.text("infolabel3"), "Download Aborted");
  EXPECT_EQ(d.window->state(), 2);
  EXPECT_TRUE(d.button("getbutton")->isEnabled());
  EXPECT_FALSE(d.button("abortbutton")->isEnabled());
  // Waits 50 ms so that any late event from the stopped transfer would show up as a start or an
  // exit.
  pumpFor(50);
  EXPECT_TRUE(d.started.empty());
  EXPECT_EQ(d.exits, 0);
  EXPECT_TRUE(d.boxes.empty());  // the player's own stop needs no box
  EXPECT_FALSE(QFile::exists(d.installer()));  // no partial installer is left

  // Again, from the start.
  d.button("getbutton")->click();
  // A second click begins a new transfer with a new request, and a different length shows that
  // nothing of the first is carried over.
  EXPECT_EQ(d.window->state(), 1);
  ASSERT_TRUE(d.http.waitForRequest());
  d.http.head(400);
  d.http.body(QByteArray(400, 'z'));
  ASSERT_TRUE(d.waitFor("infolabel", "Received 400 bytes"));
  ASSERT_TRUE(d.http.answerDigest(HandFedServer::digestOf(QByteArray(400, 'z'))));
  ASSERT_TRUE(d.waitFor("infolabel3", "Installing"));
  EXPECT_EQ(d.saved(), QByteArray(400, 'z'));
  EXPECT_EQ(d.started.size(), 1u);
}

TEST(DownloadWindow, FailuresAreToldDeleteTheFileAndLeaveTheGameRunning) {
  // Every failure box begins with this line, followed by the reason.
  const QString error = QStringLiteral("An Error has Occurred.\n");
  {
    SCOPED_TRACE("an HTTP error");
    Download d;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    // A 404 fails the transfer even with a body, and that body is never kept as the installer.
    d.http.head(9, "404 Not Found");
    d.http.body("not found");
    ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
    EXPECT_EQ(d.window->state(), 2);
    EXPECT_TRUE(d.started.empty());
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_TRUE(d.boxes[0].startsWith(error + "Error transferring")) << d.boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(d.installer()));
  }
  {
    SCOPED_TRACE("a connection that closes mid-body");
    Download d;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(3000);
    d.http.body(QByteArray(100, 'a'));
    ASSERT_TRUE(d.waitFor("infolabel", "100 bytes"));
    // Closing the server side at 100 of 3000 bytes leaves the body short of its Content-Length,
    // which the window treats as a failure.
    d.http.client->close();
    ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
    EXPECT_TRUE(d.started.empty());
    EXPECT_EQ(d.boxes.size(), 1u);
    EXPECT_FALSE(QFile::exists(d.installer()));
  }
  {
    SCOPED_TRACE("an installer that does not start");
    Download d;
    // The fake start returns false, so the digest passes but the launch fails; the label then
    // shows "Not Installed" and the game is not closed.
    d.startWorks = false;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(2);
    d.http.body("MZ");
    ASSERT_TRUE(d.waitFor("infolabel", "Received 2 bytes"));
    ASSERT_TRUE(d.http.answerDigest(HandFedServer::digestOf("MZ")));
    ASSERT_TRUE(d.waitFor("infolabel3", "Not Installed"));
    EXPECT_EQ(d.boxes, std::vector<QString>{error + "The installer could not be started: " + d.installer()});
    EXPECT_EQ(d.exits, 0);
  }
}

TEST(DownloadWindow, OnlyAnInstallerMatchingItsDigestIsMarkedAndStarted) {
  const QByteArray installer("MZ the lobby's installer");
  QByteArray wrong = HandFedServer::digestOf(installer);
  // Turning the first hex digit into a different digit means this digest can no longer match.
  wrong[0] = wrong[0] == '0' ? '1' : '0';
  struct Case {
    const char* what;
    const char* status;
    QByteArray digest;
    QString box;  // empty: installed
  } cases[] = {
      {"the right digest", "200 OK", HandFedServer::digestOf(installer), {}},
      {"the right digest in capitals, without a name", "200 OK",
       QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex().toUpper(), {}},
      {"a wrong digest", "200 OK", wrong, "The downloaded installer does not match its checksum."},
      {"no digest published", "404 Not Found", "gone",
       "The installer's checksum could not be fetched: Error transferring"},
      {"a digest file that holds none", "200 OK", "<html>sorry</html>",
       "The installer's checksum file holds no SHA-256 digest."},
  };
  // Each case serves the same installer and then the digest with the case's own status and bytes;
  // the second waitForRequest takes the digest request.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Download d;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(static_cast<int>(installer.size()));
    d.http.body(installer);
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(static_cast<int>(c.digest.size()), c.status);
    d.http.body(c.digest);
    // Every outcome ends with the window idle, so waiting for that covers success and each failure
    // alike.
    ASSERT_TRUE(pumpUntil([&] { return !d.window->downloading(); }));
    // An empty box marks success: one start, the execute bit set and the bytes kept. Any failure
    // leaves one box, nothing started, no file and state 2.
    if (c.box.isEmpty()) {
      EXPECT_TRUE(d.boxes.empty());
      ASSERT_EQ(d.started.size(), 1u);
      EXPECT_TRUE(QFile::permissions(d.installer()) & QFileDevice::ExeOwner);
      EXPECT_EQ(d.saved(), installer);
    } else {
      ASSERT_EQ(d.boxes.size(), 1u);
      EXPECT_TRUE(d.boxes[0].startsWith("An Error has Occurred.\n" + c.box)) << d.boxes[0].toStdString();
      EXPECT_TRUE(d.started.empty());
      EXPECT_FALSE(QFile::exists(d.installer()));
      EXPECT_EQ(d.text("infolabel"), "Download Aborted");
      EXPECT_EQ(d.window->state(), 2);
    }
  }
}

TEST(DownloadWindow, APlainAddressIsRefusedBeforeAnyConnection) {
  // The maker's addresses are secure ones.
  EXPECT_EQ(Tdownload::Services{}.address.scheme(), "https");
  EXPECT_TRUE(QString::fromLatin1(kMakerPage).startsWith("https://"));
  struct Case {
    const char* address;
    bool secure;
  } cases[] = {
      {"https://www.velmar.com/download/velmarlobbysetup.exe", true},
      {"http://127.0.0.1:8080/velmarlobbysetup.exe", true},  // a test server
      {"http://[::1]/velmarlobbysetup.exe", true},
      {"http://www.velmar.com/download/velmarlobbysetup.exe", false},
      {"http://192.0.2.7/velmarlobbysetup.exe", false},
      {"ftp://127.0.0.1/velmarlobbysetup.exe", false},
      {"file:///tmp/velmarlobbysetup.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallerTransfer::secure(QUrl(c.address)), c.secure) << c.address;

  Download d;
  const QString plain = "http://192.0.2.7/download/velmarlobbysetup.exe";
  // The first window is dropped before its replacement is built, so the checks below reach only
  // the new one.
  d.window.reset();
  Tdownload::Services s;
  s.address = QUrl(plain);
  s.folder = d.dir.path();
  s.messageBox = [&d](const QString& t) { d.boxes.push_back(t); };
  s.start = [&d](const QString& p, const QStringList& a) {
    d.started.emplace_back(p, a);
    return true;
  };
  d.window = std::make_unique<Tdownload>(std::move(s));
  // The click ends at once with a box and an aborted label; no file is written and nothing is
  // started.
  d.button("getbutton")->click();
  EXPECT_EQ(d.boxes, std::vector<QString>{"An Error has Occurred.\nThe download address is not secure: " + plain});
  EXPECT_EQ(d.text("infolabel"), "Download Aborted");
  EXPECT_FALSE(d.window->downloading());
  EXPECT_TRUE(d.started.empty());
  EXPECT_FALSE(QFile::exists(d.installer()));
}

TEST(DownloadWindow, SoloGameAndPlayWithOthers) {
  QTemporaryDir lobbyDir;
  QString lobby = QDir(lobbyDir.path()).filePath(QStringLiteral("VelmarLobby"));
  {
    // With no lobby file, Button2 shows a box and leaves the window open; Button1, the default,
    // only hides it.
    Download d(lobby);  // not installed
    d.window->show();
    d.button("Button2")->click();
    EXPECT_EQ(d.boxes, std::vector<QString>{
                           "Please close the game and open the Velmar Lobby using the icon on your "
                           "desktop or using the your Window's start-up menu."});
    EXPECT_TRUE(d.started.empty());
    EXPECT_TRUE(d.window->isVisible());
    EXPECT_TRUE(d.button("Button1")->isDefault());
    d.button("Button1")->click();
    EXPECT_FALSE(d.window->isVisible());
    EXPECT_EQ(d.exits, 0);
  }
  {
    // Opening the file for writing creates it empty, which is enough for Button2 to start it with
    // no arguments and close the game.
    QFile(lobby).open(QIODevice::WriteOnly);
    Download d(lobby);
    d.button("Button2")->click();
    ASSERT_EQ(d.started.size(), 1u);
    EXPECT_EQ(d.started[0].first, lobby);
    EXPECT_TRUE(d.started[0].second.isEmpty());
    EXPECT_EQ(d.exits, 1);
    EXPECT_TRUE(d.boxes.empty());
  }
}

}  // namespace
