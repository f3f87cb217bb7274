// A load run against quillax-host, by hand (not part of ctest):
//   build-asan/tests/load/load_host [--clock-ms N] [--turn-seconds N]
// Starts the dedicated host, seats nine clients (four players, five
// spectators), plays an All-Play-At-Once match while the clients chat ten
// lines a second in all, and reports the delay from each "CMD_submit" to its
// answer, the host's peak memory, and whether every client saw the same
// final totals.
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

class LoadClient {
 public:
  LoadClient(int port, std::string name, int clockMs, std::vector<double>& delays)
      : name_(std::move(name)), clockMs_(clockMs), delays_(delays), sock_(std::make_unique<TSock>()) {
    sock_->setHostName("127.0.0.1");
    sock_->setPortName(std::to_string(port));
    sock_->OnRead = [this](TSock* s, int) {
      std::vector<std::string> got;
      framer_.feed(s->Receive(), got);
      for (auto& m : got) handle(m);
    };
    sock_->Open();
  }

  void send(const std::string& text) { sock_->Send(wire::frame(text)); }
  int slot() const { return slot_; }
  bool done() const { return !winner_.empty(); }
  const std::string& winner() const { return winner_; }
  int submits() const { return submits_; }

 private:
  void handle(const std::string& m) {
    auto split = wire::splitCommand(m);
    if (!split) return;
    wire::FieldReader r(split->rest);
    auto cmd = split->command;
    if (cmd == wire::cmd::sendlogininfo) {
      slot_ = wire::parseInt(split->rest).value_or(0);
      send(wire::logininfo(slot_, wire::kVersion, name_));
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
        r.number();
        open_.erase(r.number().value_or(0));
      }
    } else if (cmd == wire::cmd::winner) {
      winner_ = m;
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
  std::unique_ptr<TSock> sock_;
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

long peakKiB(qint64 pid) {
  QFile f(QString("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  auto m = QRegularExpression("VmHWM:\\s+(\\d+)").match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? m.captured(1).toLong() : -1;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList hostArgs = {"--port", "0"};
  int turnSeconds = 1;
  int clockMs = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--clock-ms") {
      hostArgs << "--clock-ms" << argv[i + 1];
      clockMs = std::atoi(argv[i + 1]);
    }
    if (a == "--turn-seconds") turnSeconds = std::atoi(argv[i + 1]);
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

  std::vector<double> delays;
  std::vector<std::unique_ptr<LoadClient>> clients;
  for (int i = 1; i <= 9; ++i) {
    clients.push_back(std::make_unique<LoadClient>(port, "P" + std::to_string(i), clockMs, delays));
    QElapsedTimer t;
    t.start();
    while (clients.back()->slot() == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  clients[0]->send(wire::startgame("P1", turnSeconds, false, true));

  // Ten chat lines a second in all, round the table.
  int chatLines = 0;
  QTimer chatter;
  QObject::connect(&chatter, &QTimer::timeout, [&] {
    auto& c = clients[static_cast<std::size_t>(chatLines % 9)];
    c->send(wire::chat(c->slot(), "line " + std::to_string(chatLines) + " +1|clBlack"));
    ++chatLines;
  });
  chatter.start(100);

  QElapsedTimer match;
  match.start();
  long peak = 0;
  while (match.elapsed() < 15 * 60 * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    peak = std::max(peak, peakKiB(host.processId()));
    bool all = true;
    for (auto& c : clients) all = all && c->done();
    if (all) break;
  }
  chatter.stop();
  peak = std::max(peak, peakKiB(host.processId()));

  std::set<std::string> winners;
  int submits = 0;
  for (auto& c : clients) {
    winners.insert(c->winner());
    submits += c->submits();
  }
  std::printf("match time: %.1f s, chat lines: %d, submits: %d, answered: %zu\n",
              static_cast<double>(match.elapsed()) / 1000.0, chatLines, submits, delays.size());
  std::printf("submit -> answer delay: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(delays, 0.5) / 1000.0, percentile(delays, 0.99) / 1000.0,
              percentile(delays, 1.0) / 1000.0);
  std::printf("host peak memory (VmHWM): %ld KiB\n", peak);
  std::printf("final totals agree on all 9 clients: %s\n",
              winners.size() == 1 && !winners.begin()->empty() ? "yes" : "NO");
  if (!winners.empty()) std::printf("%s\n", winners.begin()->c_str());
  host.terminate();
  host.waitForFinished(5000);
  return winners.size() == 1 && !winners.begin()->empty() ? 0 : 1;
}
