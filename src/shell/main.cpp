#include <QProcessEnvironment>
#include <QSharedMemory>

#include <cstdio>

#include "net/app_error.h"
#include "shell/application.h"
#include "shell/data_folder.h"
#include "shell/instance_guard.h"
#include "shell/launch.h"
#include "shell/main_window.h"
#include "shell/startup_trace.h"

namespace {

// Answers --help and --version before anything needs a display.
bool printedInfo(int& argc, char** argv) {
  QStringList params;
  for (int i = 1; i < argc; ++i) params << QString::fromLocal8Bit(argv[i]);
  std::string text;
  switch (quillax::readInfoRequest(params)) {
    case quillax::InfoRequest::None:
      return false;
    case quillax::InfoRequest::Version:
      text = quillax::versionText();
      break;
    case quillax::InfoRequest::Help: {
      QCoreApplication core(argc, argv);  // for the program's folder
      text = quillax::helpText(quillax::userFolderPath(QStandardPaths::GenericConfigLocation),
                               quillax::userFolderPath(QStandardPaths::GenericDataLocation));
      break;
    }
  }
  std::fputs(text.c_str(), stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (printedInfo(argc, argv)) return 0;
  quillax::traceStartup("main");
  quillax::Application app(argc, argv);
  quillax::traceStartup("application ready");
  // A second copy raises the first and ends before any window exists.
  quillax::InstanceGuard guard;
  if (!guard.claim()) return 0;

  // The presence object "quillax": named so the lobby can see that the game
  // runs; held until the process ends and never tested by the game itself.
  QSharedMemory presence(QStringLiteral("quillax"));
  if (!presence.create(1)) presence.attach();

  quillax::TchatOptions options;
  options.params = app.arguments().mid(1);
  // Developer knobs for trying several copies on one machine and for
  // scripted runs; the game itself always uses 7772.
  QString port = qEnvironmentVariable("QUILLAX_PORT");
  if (!port.isEmpty()) options.port = port.toStdString();
  options.echoChat = qEnvironmentVariableIsSet("QUILLAX_ECHO_CHAT");
  options.dataFolder = quillax::userFolder(QStandardPaths::GenericDataLocation);
  options.settingsFolder = quillax::userFolder(QStandardPaths::GenericConfigLocation);
  options.lobbyInstallerUrl = qEnvironmentVariable("QUILLAX_LOBBY_URL");

  quillax::Tchat window(options);
  quillax::traceStartup("main window built");
  QObject::connect(&guard, &quillax::InstanceGuard::raiseRequested, &window,
                   &quillax::Tchat::bringForward);
  QObject::connect(&window, &quillax::Tchat::closed, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  window.show();
  quillax::traceStartup("main window shown");
  return app.exec();
}
