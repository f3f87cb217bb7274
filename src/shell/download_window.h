#pragma once
// The lobby download window a solo launch shows on top: download and
// install the Velmar Lobby, go on with the solo game, or open the lobby.
//
// The download is asynchronous: the window's labels follow the transfer's
// events and "Stop Download" stays live, while the game's own timers and
// sockets run on in the same event loop. The transfer (installer_transfer.h)
// hands over only an installer that came securely and matches its digest.
#include <QNetworkAccessManager>
#include <QUrl>

#include <functional>

#include "shell/installer_transfer.h"
#include "shell/small_windows.h"

class QLabel;

namespace quillax {

// The installer on the maker's web server; its last path segment is the
// file name it is saved under.
inline constexpr const char* kLobbyInstallerUrl =
    "https://www.velmar.com/download/velmarlobbysetup.exe";
// Where an installed lobby lives.
#ifdef Q_OS_WIN
inline constexpr const char* kLobbyPath = "C:\\Program Files\\Velmar\\VelmarLobby.exe";
#else
inline constexpr const char* kLobbyPath = "/opt/velmar/VelmarLobby";
#endif

class Tdownload : public TiledDialog {
 public:
  struct Services {
    QUrl address{QString::fromLatin1(kLobbyInstallerUrl)};
    QString folder;  // the installer is saved here
    QString lobbyPath = QString::fromLatin1(kLobbyPath);
    // Starts a program detached; false when it could not be started. Empty
    // starts it for real.
    std::function<bool(const QString& program, const QStringList& args)> start;
    std::function<void(const QString& text)> messageBox;
    std::function<void()> exitGame;  // as "Exit" does
  };

  // The installer's own switches: no questions, no icons.
  static inline const QStringList kInstallerParameters{"/SP-", "/silent", "/noicons"};

  explicit Tdownload(Services services, QWidget* parent = nullptr);
  ~Tdownload() override;

  bool downloading() const { return transfer_.running(); }
  // 1 while a download runs or has finished, 2 once it was aborted.
  int state() const;

  // --- handlers ---------------------------------------------------------
  void getbuttonClick();
  void abortbuttonClick();
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void HttpCli1HeaderData(int lines);
  void HttpCli1DocBegin();
  void HttpCli1DocData(qint64 total);
  void fetched(qint64 size);
  void install(const QString& installer);
  void failed(const QString& reason, bool stopped);
  // Both buttons as they are between downloads.
  void idleButtons();
  void setState(int state);
  QLabel* label(const char* name) const;
  bool start(const QString& program, const QStringList& args);
  void messageBox(const QString& text);

  Services services_;
  QNetworkAccessManager http_;
  InstallerTransfer transfer_;
};

}  // namespace quillax
