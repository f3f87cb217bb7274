// A load run against quillax-host, by hand (not part of ctest):
//   build-rel/tests/load/load_host [--clock-ms N] [--turn-seconds N] [--flood N]
//   build-rel/tests/load/load_host --big-messages
// Starts the dedicated host, seats nine clients (four players, five
// spectators), plays an All-Play-At-Once match while the clients chat ten
// lines a second in all, and reports the delay from each "CMD_submit" to its
// answer and from each chat line to its echo, the host's peak memory, and
// whether every client saw the same final totals.
// --flood N: the last N of the nine connections flood instead of playing,
// each sending long chat lines as fast as its allowance lets it; the report
// covers the honest ones, which must all stay connected and have every
// choice of a box carried out.
// --big-messages: eight clients send the largest chat lines they may for a
// while, then leave; reports the host's memory before, at its peak and after.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dict/tdictn.h"
#include "host/computer_player.h"
#include "host/slot_table.h"
#include "net/tsock.h"
#include "net/wire.h"

using namespace quillax;
using Clock = std::chrono::steady_clock;

namespace {

const std::vector<std::string>& wordList() {
  static const std::vector<std::string> words = computerPlayerWords();
  return words;
}

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class LoadClient {
 public:
  // A flooder only logs in and sends what it is told; it plays no turn.
  LoadClient(int port, std::string name, int clockMs, std::vector<double>& delays, bool plays = true)
      : name_(std::move(name)), clockMs_(clockMs), delays_(delays), plays_(plays),
        sock_(std::make_unique<TSock>()) {
    sock_->setHostName("127.0.0.1");
    sock_->setPortName(std::to_string(port));
    sock_->NoDelay = true;
    sock_->OnRead = [this](TSock* s, int) {
      std::vector<std::string> got;
      framer_.feed(s->Receive(), got);
      for (auto& m : got) handle(m);
    };
    sock_->OnInfo = [this](TSock*, TSocketInfo, const std::string& m) {
      if (m == "Socket Closed") closed_ = true;
    };
    sock_->Open();
  }

  void send(const std::string& text) {
    if (!closed_) sock_->Send(wire::frame(text));
  }
  // A chat line whose echo is timed; `id` must be unique.
  void chat(const std::string& id, const std::string& filler = {}) {
    chatSent_[id] = Clock::now();
    send(wire::chat(slot_, id + filler + "|clBlack"));
  }
  void leave() { sock_->Close(); }
  int slot() const { return slot_; }
  bool closed() const { return closed_; }
  bool done() const { return !winner_.empty(); }
  const std::string& winner() const { return winner_; }
  int submits() const { return submits_; }
  int unanswered() const { return awaiting_ ? 1 : 0; }
  int ownChoices() const { return ownChoices_; }
  const std::vector<double>& chatDelays() const { return chatDelays_; }

 private:
  void handle(const std::string& m) {
    auto split = wire::splitCommand(m);
    if (!split) return;
    wire::FieldReader r(split->rest);
    auto cmd = split->command;
    if (cmd == wire::cmd::sendlogininfo) {
      slot_ = wire::parseInt(split->rest).value_or(0);
      send(wire::logininfo(slot_, wire::kVersion, name_));
    } else if (cmd == wire::cmd::chat) {
      // "<slot>+<name> chats: <id>...|clBlack": the echo of an own line.
      if (r.number() != slot_) return;
      std::string_view line = r.rest();
      auto at = line.find(" chats: ");
      if (at == std::string_view::npos) return;
      std::string_view text = line.substr(at + 8);
      auto it = chatSent_.find(std::string(text.substr(0, text.find_first_of(" |"))));
      if (it == chatSent_.end()) return;
      chatDelays_.push_back(msSince(it->second));
      chatSent_.erase(it);
    } else if (cmd == wire::cmd::winner) {
      winner_ = m;
    } else if (!plays_) {
      return;
    } else if (cmd == wire::cmd::nextplayer) {
      played_.clear();
      awaiting_ = false;
      // Words count only once the turn runs, after five seconds of getting ready.
      if (slot_ <= kSeatCount)
        QTimer::singleShot(5 * clockMs_ + clockMs_ / 5, [this] { send(wire::throw_(slot_)); });
    } else if (cmd == wire::cmd::theletters) {
      r.number();
      r.number();
      r.beginList();
      for (int d = 0; d < kDice && r.moreInList(); ++d) {
        r.number();
        dice_[static_cast<std::size_t>(d)].letter = r.number().value_or(0);
      }
      submitNext();
    } else if (cmd == wire::cmd::updatescore || cmd == wire::cmd::invalidword) {
      if (r.number() == slot_ && awaiting_) {
        awaiting_ = false;
        delays_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt_).count());
        submitNext();
      }
    } else if (cmd == wire::cmd::choosecat) {
      if (r.number() == slot_ && !open_.empty()) send(wire::choosecata(slot_, *open_.begin()));
    } else if (cmd == wire::cmd::hisscore) {
      if (r.number() == slot_) {
        ++ownChoices_;
        r.number();
        open_.erase(r.number().value_or(0));
      }
    }
  }

  // One word at a time, each answered before the next goes.
  void submitNext() {
    if (awaiting_ || played_.size() >= 25) return;
    const auto& words = wordList();
    for (std::size_t tries = 0; tries < 400; ++tries) {
      const std::string& w = words[(next_++ * 7919) % words.size()];
      if (w.size() < 3 || played_.count(w)) continue;
      auto placement = computer::placeWord(w, dice_);
      if (!placement) continue;
      std::vector<int> positions;
      for (int d : *placement)
        if (d) positions.push_back(d);
      played_.insert(w);
      awaiting_ = true;
      ++submits_;
      sentAt_ = Clock::now();
      send(wire::submit(slot_, positions));
      return;
    }
  }

  std::string name_;
  int clockMs_;
  std::vector<double>& delays_;
  bool plays_;
  std::unique_ptr<TSock> sock_;
  bool closed_ = false;
  std::map<std::string, Clock::time_point> chatSent_;
  std::vector<double> chatDelays_;
  int ownChoices_ = 0;
  wire::Framer framer_;
  int slot_ = 0;
  std::array<Die, kDice> dice_{};
  std::set<std::string> played_;
  std::set<int> open_ = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::size_t next_ = 0;
  bool awaiting_ = false;
  Clock::time_point sentAt_;
  int submits_ = 0;
  std::string winner_;
};

long statusKiB(qint64 pid, const char* field) {
  QFile f(QString("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  auto m = QRegularExpression(QString(field) + ":\\s+(\\d+)").match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? m.captured(1).toLong() : -1;
}

long peakKiB(qint64 pid) { return statusKiB(pid, "VmHWM"); }

void pumpFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void printDelays(const char* what, const std::vector<double>& ms) {
  std::printf("%s: n %zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, ms.size(), percentile(ms, 0.5),
              percentile(ms, 0.99), percentile(ms, 1.0));
}

// Eight clients send the largest chat lines they may for `seconds`, then
// leave: how much the host holds at its peak, and whether it lets go.
int bigMessageRun(int port, QProcess& host) {
  std::vector<double> unused;
  std::vector<std::unique_ptr<LoadClient>> clients;
  for (int i = 1; i <= 8; ++i)
    clients.push_back(std::make_unique<LoadClient>(port, "B" + std::to_string(i), 1000, unused, false));
  pumpFor(500);
  qint64 pid = host.processId();
  long before = statusKiB(pid, "VmRSS");
  // Just under what the framer takes in one message, at just under the byte
  // allowance: a first burst of three, then one a second.
  const std::string filler(63 * 1024, 'w');
  int sent = 0;
  auto round = [&] {
    for (auto& c : clients) c->send(wire::chat(c->slot(), filler + "|clBlack"));
    ++sent;
  };
  for (int i = 0; i < 3; ++i) round();
  long rssMax = 0, peak = 0;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    if (t.elapsed() >= 1000 * (sent - 2)) round();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    rssMax = std::max(rssMax, statusKiB(pid, "VmRSS"));
    peak = std::max(peak, peakKiB(pid));
  }
  int closed = 0;
  for (auto& c : clients) closed += c->closed() ? 1 : 0;
  for (auto& c : clients) c->leave();
  pumpFor(2000);
  long after = statusKiB(pid, "VmRSS");
  std::printf("8 clients, %d lines of %zu bytes each, then all leave\n", sent, filler.size());
  std::printf("host memory: VmRSS before %ld KiB, VmRSS max while sending %ld KiB, VmHWM %ld KiB, "
              "VmRSS 2 s after they left %ld KiB\n",
              before, rssMax, peak, after);
  std::printf("clients closed by the host while sending: %d\n", closed);
  host.terminate();
  host.waitForFinished(5000);
  return closed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList hostArgs = {"--port", "0"};
  int turnSeconds = 1;
  int clockMs = 1000;
  int flooders = 0;
  bool bigMessages = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--clock-ms" && hasValue) {
      hostArgs << "--clock-ms" << argv[i + 1];
      clockMs = std::atoi(argv[++i]);
    } else if (a == "--turn-seconds" && hasValue) {
      turnSeconds = std::atoi(argv[++i]);
    } else if (a == "--flood" && hasValue) {
      flooders = std::clamp(std::atoi(argv[++i]), 0, 8);
    } else if (a == "--big-messages") {
      bigMessages = true;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  QProcess host;
  host.setReadChannel(QProcess::StandardError);
  host.start(QUILLAX_HOST_BINARY, hostArgs);
  QByteArray log;
  int port = 0;
  QRegularExpression listening("listening on port (\\d+)");
  while (port == 0 && host.waitForReadyRead(5000)) {
    log += host.readAllStandardError();
    auto m = listening.match(QString::fromUtf8(log));
    if (m.hasMatch()) port = m.captured(1).toInt();
  }
  if (port == 0) {
    std::fprintf(stderr, "host did not start\n");
    return 1;
  }
  if (bigMessages) return bigMessageRun(port, host);

  const int honest = 9 - flooders;
  std::vector<double> delays;
  std::vector<std::unique_ptr<LoadClient>> clients;
  for (int i = 1; i <= 9; ++i) {
    bool plays = i <= honest;
    clients.push_back(std::make_unique<LoadClient>(port, (plays ? "P" : "F") + std::to_string(i), clockMs,
                                                   delays, plays));
    QElapsedTimer t;
    t.start();
    while (clients.back()->slot() == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  pumpFor(300);
  clients[0]->send(wire::startgame("P1", turnSeconds, false, true));

  // Ten chat lines a second in all, round the honest ones.
  int chatLines = 0;
  QTimer chatter;
  QObject::connect(&chatter, &QTimer::timeout, [&] {
    auto& c = clients[static_cast<std::size_t>(chatLines % honest)];
    c->chat("line" + std::to_string(chatLines), " +1");
    ++chatLines;
  });
  chatter.start(100);

  // Each flooder sends long lines at just under its allowance: one every
  // 21 ms (48 a second) of 1,300 bytes (62 KB a second).
  int floodLines = 0;
  const std::string floodText(1300, 'f');
  QTimer flood;
  QObject::connect(&flood, &QTimer::timeout, [&] {
    for (int i = honest; i < 9; ++i) {
      auto& c = clients[static_cast<std::size_t>(i)];
      c->send(wire::chat(c->slot(), floodText + "|clBlack"));
      ++floodLines;
    }
  });
  flood.setTimerType(Qt::PreciseTimer);
  if (flooders > 0) flood.start(21);

  QElapsedTimer match;
  match.start();
  long peak = 0;
  // Sleeps until something happens (at the latest the 100 ms chat timer):
  // a busy loop here would take the processor from the host it measures.
  while (match.elapsed() < 15 * 60 * 1000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    peak = std::max(peak, peakKiB(host.processId()));
    bool all = true;
    for (int i = 0; i < honest; ++i) all = all && (clients[static_cast<std::size_t>(i)]->done() ||
                                                   clients[static_cast<std::size_t>(i)]->closed());
    if (all) break;
  }
  chatter.stop();
  flood.stop();
  peak = std::max(peak, peakKiB(host.processId()));

  std::set<std::string> winners;
  std::vector<double> chatDelays;
  int submits = 0, unanswered = 0, honestClosed = 0, floodersClosed = 0;
  std::string choices;
  for (int i = 0; i < 9; ++i) {
    auto& c = clients[static_cast<std::size_t>(i)];
    if (i >= honest) {
      floodersClosed += c->closed() ? 1 : 0;
      continue;
    }
    winners.insert(c->winner());
    submits += c->submits();
    unanswered += c->unanswered();
    honestClosed += c->closed() ? 1 : 0;
    chatDelays.insert(chatDelays.end(), c->chatDelays().begin(), c->chatDelays().end());
    if (c->slot() <= kSeatCount) choices += " " + std::to_string(c->ownChoices());
  }
  std::printf("clients: %d honest, %d flooding; match time %.1f s, chat lines %d, flood lines %d\n", honest,
              flooders, static_cast<double>(match.elapsed()) / 1000.0, chatLines, floodLines);
  for (double& d : delays) d /= 1000.0;
  std::printf("submits: %d, answered: %zu, left unanswered at the end: %d\n", submits, delays.size(), unanswered);
  printDelays("submit -> answer", delays);
  printDelays("chat -> own echo", chatDelays);
  std::printf("boxes chosen per honest seat (10 rounds):%s\n", choices.c_str());
  std::printf("honest connections closed: %d; flooders closed: %d\n", honestClosed, floodersClosed);
  std::printf("host peak memory (VmHWM): %ld KiB\n", peak);
  bool agree = winners.size() == 1 && !winners.begin()->empty();
  std::printf("final totals agree on all %d honest clients: %s\n", honest, agree ? "yes" : "NO");
  if (!winners.empty()) std::printf("%s\n", winners.begin()->c_str());
  host.terminate();
  host.waitForFinished(5000);
  return agree && honestClosed == 0 ? 0 : 1;
}
