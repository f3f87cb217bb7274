// The dedicated host, quillax-host, as a separate process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <csignal>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "net/version.h"
#include "net/wire.h"
#include "support/host_process.h"
#include "support/pump.h"
#include "support/scripted_seat.h"
#include "support/wire_client.h"

using namespace quillax;
using namespace quillax::test;

namespace {

// The fixture owns a host process built from the test binary path and the clients that joined it,
// which stay connected until the fixture is destroyed.
class HostProcess : public ::testing::Test, public DedicatedHost {
 protected:
  HostProcess() : DedicatedHost(QUILLAX_HOST_BINARY) {}

  // A failed login is recorded as a test failure, but the client is still returned so the test can
  // go on. Holding each client through unique_ptr keeps the returned reference valid when later
  // joins grow the vector.
  WireClient& join(int port, const std::string& name) {
    clients.push_back(std::make_unique<WireClient>(port));
    WireClient& c = *clients.back();
    EXPECT_TRUE(c.login(name));
    return c;
  }

  // Kept in join order, so clients[n] joined (n+1)th; the first test relies on this when it closes
  // clients[3] for P4 in slot 4.
  std::vector<std::unique_ptr<WireClient>> clients;
};

// Nine logins fill slots 1 to 9. Closing P4 frees slot 4, which the next newcomer is then offered.
TEST_F(HostProcess, AdmitsNinePlayersRefusesTheTenthAndReusesAFreedSlot) {
  int port = start();
  // A port of 0 means the host never reported listening; its log is printed to show why.
  ASSERT_NE(port, 0) << log.toStdString();
  // The log says what players should type to join.
  EXPECT_TRUE(logShows("Hosting on port " + QString::number(port) + ". ")) << log.toStdString();
  for (int n = 1; n <= 9; ++n) join(port, "P" + std::to_string(n));
  EXPECT_TRUE(clients[0]->has("CMD_sendlogininfo+1"));
  EXPECT_TRUE(logShows("admitted slot 1: P1 (hosting player)"));

  // No login is attempted: a refused connection receives only "CMD_full+" and is then closed.
  WireClient tenth(port);
  EXPECT_TRUE(tenth.waitClosed());
  EXPECT_EQ(tenth.received(), std::vector<std::string>{"CMD_full+"});
  EXPECT_TRUE(logShows("refused"));

  clients[3]->close();
  EXPECT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+4+P4"));
  EXPECT_TRUE(logShows("departed slot 4: P4"));
  WireClient& next = join(port, "Neo");
  EXPECT_TRUE(next.has("CMD_sendlogininfo+4"));

  // The first player hosts: it may remove another.
  clients[0]->send(wire::kickhim(1, 2));
  EXPECT_TRUE(clients[1]->waitClosed());

  // A normal exit with code 0 after SIGTERM shows the host handles the signal. Output written
  // while stopping is appended to log before it is searched.
  proc.terminate();  // SIGTERM
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(proc.exitCode(), 0);
  log += proc.readAllStandardError();
  EXPECT_TRUE(log.contains("stopping"));
}

TEST_F(HostProcess, ExplainsItselfAndRefusesBadArguments) {
  proc.start(QUILLAX_HOST_BINARY, {"--help"});
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitCode(), 0);
  QByteArray help = proc.readAllStandardOutput();
  EXPECT_TRUE(help.contains("--port")) << help.toStdString();
  EXPECT_TRUE(help.contains("--bot-speed")) << help.toStdString();
  proc.start(QUILLAX_HOST_BINARY, {"--version"});
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitCode(), 0);
  EXPECT_EQ(proc.readAllStandardOutput().toStdString(),
            "quillax-host " + std::string(kProgramVersion) + "\n");

  // One QProcess is reused; each run finishes before the next starts. Every one of these argument
  // lists must be rejected with exit code 2.
  for (QStringList args : {QStringList{"--bot-speed", "1000"}, QStringList{"--port", "x"},
                           QStringList{"--frobnicate"}, QStringList{"--bot-skill", "pro"},
                           QStringList{"--self-play", "2", "--seats", "normal,wizard"}}) {
    proc.start(QUILLAX_HOST_BINARY, args);
    ASSERT_TRUE(proc.waitForFinished(5000));
    EXPECT_EQ(proc.exitCode(), 2) << args.join(' ').toStdString();
  }
}

// Self-play needs no network and prints the same table for the same seed.
TEST_F(HostProcess, SelfPlayPrintsTheSameTableForTheSameSeed) {
  // Two runs with the same seed must produce byte-for-byte identical output.
  QByteArray out[2];
  for (auto& o : out) {
    proc.start(QUILLAX_HOST_BINARY, {"--self-play", "1", "--seed", "3", "--seats", "beginner,expert"});
    ASSERT_TRUE(proc.waitForFinished(60000));
    EXPECT_EQ(proc.exitCode(), 0);
    o = proc.readAllStandardOutput();
  }
  EXPECT_EQ(out[0], out[1]);
  EXPECT_TRUE(out[0].contains("Beginner")) << out[0].toStdString();
  EXPECT_TRUE(out[0].contains("Expert")) << out[0].toStdString();
}

// A whole solo match against Rezu over TCP, turn length 1 second, the
// host's clocks running 50 times faster than real time.
TEST_F(HostProcess, PlaysAWholeSoloMatchAgainstTheComputer) {
  int port = start({"--clock-ms", "20"});
  ASSERT_NE(port, 0) << log.toStdString();
  WireClient& ann = join(port, "Ann");
  ann.send(wire::startgame("Ann", 1, true, false));
  // The scripted seat plays Ann's turns; react runs on every pump iteration so it keeps pace with
  // the host's messages.
  ScriptedSeat seat(ann);
  ASSERT_TRUE(pumpUntil(
      [&] {
        seat.react();
        return ann.count(wire::cmd::winner) == 1;
      },
      120000));
  // Twenty turn announcements, ten rounds each for Ann in seat 1 and Rezu in seat 2, with round 10
  // seen for both.
  EXPECT_EQ(ann.count(wire::cmd::nextplayer), 20);
  EXPECT_TRUE(ann.has("CMD_nextplayer+1+10+"));
  EXPECT_TRUE(ann.has("CMD_nextplayer+2+10+"));
  EXPECT_TRUE(seat.open().empty());

  // The result: both seats' totals, the higher one named (both when tied),
  // and Rezu having scored in ten rounds of play.
  wire::FieldReader r(wire::splitCommand(ann.withCommand(wire::cmd::winner)[0])->rest);
  // Layout: winning seat, names, then for seats 1 to 4 the seat number, its total and its bonus.
  // value_or(-1) makes a missing total fail the checks below.
  auto winningSeat = r.number();
  std::string names(r.field());
  std::array<int, 4> totals{};
  for (int seat = 1; seat <= 4; ++seat) {
    ASSERT_EQ(r.number(), seat);
    totals[static_cast<std::size_t>(seat - 1)] = r.number().value_or(-1);
    r.number();  // bonus
  }
  EXPECT_GT(totals[1], 0) << "Rezu scored nothing";
  EXPECT_EQ(totals[2], 0);
  EXPECT_EQ(totals[3], 0);
  // On a tie the lower seat is reported as winner and both names are joined with "and".
  if (totals[0] == totals[1]) {
    EXPECT_EQ(winningSeat, 1);
    EXPECT_EQ(names, "Ann and Rezu");
  } else {
    EXPECT_EQ(winningSeat, totals[0] > totals[1] ? 1 : 2);
    EXPECT_EQ(names, totals[0] > totals[1] ? "Ann" : "Rezu");
  }
}

TEST_F(HostProcess, NamesFromTheNetworkCannotForgeLogLines) {
  int port = start();
  ASSERT_NE(port, 0) << log.toStdString();
  // The name carries a newline, an escape byte and a backslash; each must appear escaped as \x0A,
  // \x1B or \x5C, and the line must end only after " (hosting player)", so the name cannot start a
  // line of its own.
  join(port, "Eve\n2020-01-01 00:00:00 admitted slot 1: Bob\x1b[2J\\");
  EXPECT_TRUE(logShows("admitted slot 1: Eve\\x0A2020-01-01 00:00:00 admitted slot 1: Bob\\x1B[2J\\x5C (hosting player)\n"))
      << log.toStdString();
}

// The host with its log on a pipe whose reader stalls or is gone. Started by
// hand, as QProcess would read the pipe for us.
class HostWithStuckLog : public ::testing::TestWithParam<bool> {
 protected:
  // SIGKILL followed by waitpid stops and reaps the host even if the test failed midway.
  void TearDown() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (readEnd >= 0) ::close(readEnd);
  }
  // The host's stderr becomes the pipe's write end. SIGPIPE is reset to its default in the child,
  // so any tolerance of a vanished reader has to come from the host itself.
  bool start(const std::string& port) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::string binary = QUILLAX_HOST_BINARY;
    std::vector<char*> argv{binary.data(), const_cast<char*>("--port"), const_cast<char*>(port.c_str()),
                            nullptr};
    int rc = posix_spawn(&pid, binary.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    readEnd = fds[0];
    return rc == 0;
  }
  static bool listening(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return ok;
  }
  // waitpid with WNOHANG returns 0 only while the child is still running; once it has been reaped,
  // later calls fail, so this stays false.
  bool alive() { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

  pid_t pid = -1;
  int readEnd = -1;
};

TEST_P(HostWithStuckLog, KeepsServing) {
  // True: the read end is closed before the host writes. False: it is kept open but never read, so
  // the pipe fills up.
  bool readerGone = GetParam();
  std::string port = freeLoopbackPort();
  ASSERT_TRUE(start(port));
  if (readerGone) {
    ::close(readEnd);
    readEnd = -1;
  }
  // Long names fill the pipe several times over: each comes and goes, two
  // log lines apiece.
  std::string longName(3000, 'n');
  // Waits for the port to accept connections, or stops early if the host died.
  ASSERT_TRUE(pumpUntil([&] { return listening(std::stoi(port)) || !alive(); }));
  // Forty rounds with 3000-byte names give about 240 KB of log, several times a typical 64 KiB
  // pipe buffer.
  for (int round = 0; round < 40; ++round) {
    WireClient c(std::stoi(port));
    ASSERT_TRUE(pumpUntil([&] { return c.offeredSlot() != 0 || !alive(); })) << "round " << round;
    ASSERT_TRUE(alive()) << "round " << round;
    int slot = c.offeredSlot();
    c.send(wire::logininfo(slot, wire::kVersion, longName));
    // Receiving newplayerinfo shows the host is still serving after it wrote that round's log
    // lines.
    ASSERT_TRUE(c.waitFor(wire::newplayerinfo(slot, longName))) << "round " << round;
  }
  EXPECT_TRUE(alive());
}

INSTANTIATE_TEST_SUITE_P(HostProcess, HostWithStuckLog, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReaderGone" : "ReaderStalls"; });

}  // namespace
