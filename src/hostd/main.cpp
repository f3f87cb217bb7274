// quillax-host: the match host alone, for machines without a display.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "net/app_error.h"
#include "net/tsock.h"

using namespace quillax;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
  char b = 1;
  // Only async-signal-safe work here: wake the event loop.
  [[maybe_unused]] auto n = ::write(signalPipe[1], &b, 1);
}

void logLine(const std::string& text) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::fprintf(stderr, "%s %s\n", stamp, text.c_str());
  std::fflush(stderr);
}

void usage(FILE* to) {
  std::fprintf(to,
               "Usage: quillax-host [--port N]\n"
               "Runs a Quillax match host without a display.\n"
               "  --port N   TCP port to listen on (default 7772)\n"
               "  --help     show this text\n"
               "Ends cleanly on SIGINT or SIGTERM.\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setAppErrorHandler([](const std::string& m) { logLine("error: " + m); });

  std::string port = "7772";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--port" && i + 1 < argc) {
      port = argv[++i];
    } else {
      std::fprintf(stderr, "quillax-host: unknown argument '%s'\n", a.c_str());
      usage(stderr);
      return 2;
    }
  }

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return 1;
  QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
    logLine("stopping");
    QCoreApplication::quit();
  });
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  TSock listener;
  listener.setPortName(port);
  listener.OnAccept = [](TSock* sender) {
    TSock* conn = nullptr;
    if (!sender->Accept(conn)) return;
    logLine("connection from " + conn->HostName());
    conn->OnDisconnect = [](TSock* s) { logLine("departure of " + s->HostName()); };
  };
  try {
    listener.setListen(true);
  } catch (const ESockException& e) {
    logLine(std::string(e.what()) + " (port " + port + ")");
    return 1;
  }
  logLine("listening on port " + port);
  return app.exec();
}
