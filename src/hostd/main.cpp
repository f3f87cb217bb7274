// quillax-host: the match host alone, for machines without a display.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <climits>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

#include "host/self_play.h"
#include "host/tserver.h"
#include "net/app_error.h"
#include "net/join_hint.h"
#include "net/tsock.h"
#include "net/version.h"
#include "net/wire.h"

using namespace quillax;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
  char b = 1;
  // Only async-signal-safe work here: wake the event loop.
  [[maybe_unused]] auto n = ::write(signalPipe[1], &b, 1);
}

// Where log lines go: a non-blocking description of stderr of our own, so a
// reader that stops reading costs lines, never the host's progress, and the
// terminal or pipe we share with others keeps its blocking mode.
int logFd = STDERR_FILENO;

void openLog() {
  int fd = ::open("/proc/self/fd/2", O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) logFd = fd;
}

// Names and texts come from the network: a control byte (a line break, a
// terminal escape) or a backslash is written as \xNN, so nobody can make a
// line of their own or repaint the reader's terminal.
std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void logLine(std::string_view text) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::string line = std::string(stamp) + " " + escaped(text);
  // A pipe takes a write of up to PIPE_BUF bytes whole or not at all, so a
  // dropped line never leaves half a line behind.
  if (line.size() >= PIPE_BUF) line.replace(PIPE_BUF - 5, std::string::npos, "...");
  line += '\n';
  if (logFd == STDERR_FILENO) {
    // stderr could not be opened afresh (a socket, say): write only when it
    // has room now.
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&p, 1, 0) != 1 || !(p.revents & POLLOUT)) return;
  }
  [[maybe_unused]] auto n = ::write(logFd, line.data(), line.size());  // a full log drops the line
}

void usage(FILE* to) {
  std::fprintf(to,
               "Usage: quillax-host [--port N] [--bot-speed 750|1100|1500]\n"
               "                    [--bot-skill beginner|normal|expert]\n"
               "       quillax-host --self-play N [--seed S] [--seats SKILL,SKILL,...]\n"
               "Runs a Quillax match host without a display. The first player to\n"
               "connect takes slot 1 and hosts the match: starts it, removes players.\n"
               "  --port N          TCP port to listen on (default 7772)\n"
               "  --bot-speed MS    computer player's pace in milliseconds per step:\n"
               "                    1500 slow, 1100 normal (default), 750 fast\n"
               "  --bot-skill SKILL computer player's skill: beginner, normal (default)\n"
               "                    or expert\n"
               "  --self-play N     plays N whole matches between computer players as\n"
               "                    fast as the machine allows, prints a table of\n"
               "                    their results and exits (no network)\n"
               "  --seed S          seed of the self-play series (default 1); the same\n"
               "                    seed prints the same table\n"
               "  --seats LIST      self-play seats by skill, e.g. normal,expert\n"
               "                    (default: two seats of --bot-skill)\n"
               "  --clock-ms MS     length of one second of the match clocks in\n"
               "                    milliseconds (default 1000; smaller replays a\n"
               "                    match quickly, for tests)\n"
               "  --help            show this text\n"
               "  --version         show the version\n"
               "Logs one line per admission, refusal and departure on stderr.\n"
               "Ends cleanly on SIGINT or SIGTERM.\n");
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "quillax-host: %s\n", what.c_str());
  usage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A log reader that went away must not end the host: writes to it fail instead.
  std::signal(SIGPIPE, SIG_IGN);
  openLog();
  setAppErrorHandler([](const std::string& m) { logLine("error: " + m); });

  std::string port = "7772";
  int botSpeed = TServer::kDefaultBotSpeedMs;
  int clockMs = TServer::kTimer1Ms;
  Skill botSkill = kDefaultSkill;
  int selfPlay = 0;
  unsigned seed = 1;
  std::vector<Skill> seats;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("quillax-host %s\n", std::string(kProgramVersion).c_str());
      return 0;
    } else if (a == "--port" && i + 1 < argc) {
      port = argv[++i];
      auto n = wire::parseInt(port);
      if (!n || *n < 0 || *n > 65535) return usageError("bad port '" + port + "'");
    } else if (a == "--bot-speed" && i + 1 < argc) {
      auto n = wire::parseInt(argv[++i]);
      if (!n || (*n != 750 && *n != 1100 && *n != 1500))
        return usageError(std::string("bad bot speed '") + argv[i] + "'");
      botSpeed = *n;
    } else if (a == "--bot-skill" && i + 1 < argc) {
      auto skill = parseSkill(argv[++i]);
      if (!skill) return usageError(std::string("bad bot skill '") + argv[i] + "'");
      botSkill = *skill;
    } else if (a == "--self-play" && i + 1 < argc) {
      auto n = wire::parseInt(argv[++i]);
      if (!n || *n < 1 || *n > 1000000) return usageError(std::string("bad match count '") + argv[i] + "'");
      selfPlay = *n;
    } else if (a == "--seed" && i + 1 < argc) {
      auto n = wire::parseInt(argv[++i]);
      if (!n || *n < 0) return usageError(std::string("bad seed '") + argv[i] + "'");
      seed = static_cast<unsigned>(*n);
    } else if (a == "--seats" && i + 1 < argc) {
      if (!parseSeatSkills(argv[++i], seats)) return usageError(std::string("bad seats '") + argv[i] + "'");
    } else if (a == "--clock-ms" && i + 1 < argc) {
      auto n = wire::parseInt(argv[++i]);
      if (!n || *n < 1 || *n > 60000)
        return usageError(std::string("bad clock length '") + argv[i] + "'");
      clockMs = *n;
    } else {
      return usageError("unknown argument '" + a + "'");
    }
  }

  if (selfPlay > 0) {
    SelfPlayOptions options;
    options.matches = selfPlay;
    options.seed = seed;
    options.seats = seats.empty() ? std::vector<Skill>{botSkill, botSkill} : seats;
    options.botSpeedMs = botSpeed;
    std::fputs(formatSelfPlay(runSelfPlay(options)).c_str(), stdout);
    return 0;
  }

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return 1;
  QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
    logLine("stopping");
    QCoreApplication::quit();
  });
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  TServer server;
  server.setDedicated(true);
  server.setBotSpeed(botSpeed);
  server.setBotSkill(botSkill);
  server.setClockSecondMs(clockMs);
  server.OnAdmitted = [](int slot, const std::string& name) {
    logLine("admitted slot " + std::to_string(slot) + ": " + name +
            (slot == 1 ? " (hosting player)" : slot <= kSeatCount ? " (seat)" : " (spectator)"));
  };
  server.OnRefused = [](const std::string& peer) { logLine("refused " + peer + ": match full"); };
  server.OnDropped = [](int slot, const std::string& name, const std::string& why) {
    logLine("closing slot " + std::to_string(slot) + (name.empty() ? "" : " (" + name + ")") + ": " + why);
  };
  server.OnDeparted = [](int slot, const std::string& name) {
    logLine("departed slot " + std::to_string(slot) + ": " + (name.empty() ? "(before login)" : name));
    // What a departed connection's large messages took goes back to the
    // system, so a long-running host does not stay at its busiest size.
    malloc_trim(0);
  };
  try {
    server.listenOn(port);
  } catch (const ESockException& e) {
    logLine(std::string(e.what()) + " (port " + port + ")");
    return 1;
  }
  logLine("listening on port " + std::to_string(server.listeningPort()));
  logLine(joinHint(server.listeningPort(), interfaceAddresses()));
  return app.exec();
}
