// The lobby download window against a real HTTP server on loopback that the
// test feeds by hand, so every step of the transfer can be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

#include "shell/download_window.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;

namespace {

// An HTTP server that answers one GET at a time with what the test sends.
struct HandFedServer {
  QTcpServer server;
  QTcpSocket* client = nullptr;
  QByteArray request;
  int connections = 0;
  int answered = 0;

  HandFedServer() {
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      client = server.nextPendingConnection();
      ++connections;
      request.clear();
      QObject::connect(client, &QTcpSocket::readyRead, [this, c = client] { request += c->readAll(); });
    });
  }
  QUrl url(const QString& file) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/files/%2").arg(server.serverPort()).arg(file));
  }
  // Waits for the next connection's request.
  bool waitForRequest() {
    bool ok = pumpUntil([this] { return connections > answered && request.contains("\r\n\r\n"); });
    answered = connections;
    return ok;
  }
  void head(int length, const char* status = "200 OK") {
    client->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: application/octet-stream\r\n" +
                  "Content-Length: " + QByteArray::number(length) + "\r\n\r\n");
  }
  void body(const QByteArray& bytes) { client->write(bytes); }
};

struct Download {
  QTemporaryDir dir;
  HandFedServer http;
  std::vector<std::pair<QString, QStringList>> started;
  bool startWorks = true;
  std::vector<QString> boxes;
  int exits = 0;
  std::unique_ptr<Tdownload> window;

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
    bool ok = pumpUntil([&] { return text(name) == value; });
    if (!ok) ADD_FAILURE() << name << " is \"" << text(name).toStdString() << "\", not \""
                           << value.toStdString() << "\"";
    return ok;
  }
  QString installer() const { return QDir(dir.path()).filePath(QStringLiteral("velmarlobbysetup.exe")); }
  QByteArray saved() const {
    QFile f(installer());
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
  EXPECT_EQ(d.window->state(), 1);
  EXPECT_FALSE(d.button("getbutton")->isEnabled());
  EXPECT_TRUE(d.button("abortbutton")->isEnabled());
  ASSERT_TRUE(d.http.waitForRequest());
  EXPECT_TRUE(d.http.request.startsWith("GET /files/velmarlobbysetup.exe HTTP/1.1\r\n"));
  EXPECT_TRUE(d.http.request.contains("User-Agent: Mozilla/3.0 (compatible)\r\n"));

  d.http.head(3000);  // a status line and two headers: three dots
  ASSERT_TRUE(d.waitFor("infolabel3", "Downloading: velmarlobbysetup.exe"));
  EXPECT_EQ(d.text("infolabel"), "Loading...");
  EXPECT_EQ(d.text("infolabel2"), "velmarlobbysetup.exe");
  d.http.body(QByteArray(1000, 'a'));
  ASSERT_TRUE(d.waitFor("infolabel", "1000 bytes"));
  d.http.body(QByteArray(1500, 'b'));
  ASSERT_TRUE(d.waitFor("infolabel", "2500 bytes"));
  EXPECT_TRUE(d.started.empty());
  d.http.body(QByteArray(500, 'c'));
  ASSERT_TRUE(d.waitFor("infolabel", "Received 3000 bytes"));

  EXPECT_EQ(d.text("infolabel3"), "Installing");
  EXPECT_EQ(d.saved(), QByteArray(1000, 'a') + QByteArray(1500, 'b') + QByteArray(500, 'c'));
  ASSERT_EQ(d.started.size(), 1u);
  EXPECT_EQ(d.started[0].first, d.installer());
  EXPECT_EQ(d.started[0].second, (QStringList{"/SP-", "/silent", "/noicons"}));
  EXPECT_TRUE(QFile::permissions(d.installer()) & QFileDevice::ExeOwner);
  EXPECT_EQ(d.exits, 1);  // the game closes for the installer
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
  d.button("abortbutton")->click();
  ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
  EXPECT_EQ(d.text("infolabel3"), "Download Aborted");
  EXPECT_EQ(d.window->state(), 2);
  EXPECT_TRUE(d.button("getbutton")->isEnabled());
  EXPECT_FALSE(d.button("abortbutton")->isEnabled());
  pumpFor(50);
  EXPECT_TRUE(d.started.empty());
  EXPECT_EQ(d.exits, 0);

  // Again: the partial file is overwritten, not appended to.
  d.button("getbutton")->click();
  EXPECT_EQ(d.window->state(), 1);
  ASSERT_TRUE(d.http.waitForRequest());
  d.http.head(400);
  d.http.body(QByteArray(400, 'z'));
  ASSERT_TRUE(d.waitFor("infolabel", "Received 400 bytes"));
  EXPECT_EQ(d.saved(), QByteArray(400, 'z'));
  EXPECT_EQ(d.started.size(), 1u);
}

TEST(DownloadWindow, FailuresLeaveTheGameRunning) {
  {
    SCOPED_TRACE("an HTTP error");
    Download d;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(9, "404 Not Found");
    d.http.body("not found");
    ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
    EXPECT_EQ(d.window->state(), 2);
    EXPECT_TRUE(d.started.empty());
  }
  {
    SCOPED_TRACE("a connection that closes mid-body");
    Download d;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(3000);
    d.http.body(QByteArray(100, 'a'));
    ASSERT_TRUE(d.waitFor("infolabel", "100 bytes"));
    d.http.client->close();
    ASSERT_TRUE(d.waitFor("infolabel", "Download Aborted"));
    EXPECT_TRUE(d.started.empty());
  }
  {
    SCOPED_TRACE("an installer that does not start");
    Download d;
    d.startWorks = false;
    d.button("getbutton")->click();
    ASSERT_TRUE(d.http.waitForRequest());
    d.http.head(2);
    d.http.body("MZ");
    ASSERT_TRUE(d.waitFor("infolabel", "Received 2 bytes"));
    EXPECT_EQ(d.boxes, std::vector<QString>{"An Error has Occurred."});
    EXPECT_EQ(d.exits, 0);
  }
}

TEST(DownloadWindow, SoloGameAndPlayWithOthers) {
  QTemporaryDir lobbyDir;
  QString lobby = QDir(lobbyDir.path()).filePath(QStringLiteral("VelmarLobby"));
  {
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
