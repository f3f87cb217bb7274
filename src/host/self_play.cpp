/*
 * Runs whole matches with only computer-played seats and simulated time, and collects per-seat
 * statistics. SelfPlayHost turns on manual clocks and steps a simulated clock from one due time to
 * the next, calling the matching tick handler. It counts a turn each time a seat's box choice goes
 * through, and records totals, zero boxes, wins and ties after each match. formatSelfPlay prints
 * these as tables; parseSeatSkills reads a comma-separated list of skills.
 */
#include "host/self_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/tserver.h"

namespace quillax {

// A host whose seats are all computer-played and whose clocks are driven by
// simulated time: the turn clock ticks every simulated second, the computer
// players' clock after its interval, whichever is due first.
class SelfPlayHost : public TServer {
 public:
  // Seats are numbered from 1, so series_[i] belongs to seat i + 1; seats past the list keep their
  // defaults.
  explicit SelfPlayHost(const SelfPlayOptions& options) : options_(options) {
    setManualClocks(true);
    setRandomSeed(options.seed);
    setBotSpeed(options.botSpeedMs);
    for (std::size_t i = 0; i < options.seats.size(); ++i) {
      int seat = static_cast<int>(i) + 1;
      slots_[seat].computerSeat = true;
      slots_[seat].name = std::string(skillName(options.seats[i])) + " " + std::to_string(seat);
      setSeatSkill(seat, options.seats[i]);
      series_.push_back({options.seats[i], {}, 0, 0, {}, 0, 0});
    }
  }

  void playOne() {
    startgame(1, "selfplay+" + std::to_string(options_.turnSeconds) + "+0+0+");
    long long now = 0;
    struct Due {
      HostClock* clock;
      long long at = -1;
      long long starts = -1;
    };
    // dues[0] is the turn clock and dues[1] the computer players' clock. Both start with no known
    // start count, so the first pass schedules them.
    std::array<Due, 2> dues = {{{&timer1_}, {&computertimer_}}};
    // A match is a few thousand steps; this only stops a runaway.
    for (long events = 0; state_.matchRunning && events < 10'000'000; ++events) {
      Due* next = nullptr;
      for (Due& d : dues) {
        if (!d.clock->isActive()) {
          d.at = -1;
          continue;
        }
        // A changed start count means the clock was restarted, so its next tick falls one interval
        // after now.
        if (d.clock->starts() != d.starts) {
          d.starts = d.clock->starts();
          d.at = now + d.clock->interval();
        }
        // The strict `<` gives a tie to the turn clock.
        if (!next || d.at < next->at) next = &d;
      }
      // When neither clock runs, no further event can come, so the match loop ends.
      if (!next) break;
      now = next->at;
      long long before = next->clock->starts();
      if (next == &dues[0])
        timer1Timer();
      else
        computertimerTimer();
      // A clock that keeps running without a restart is due again one
      // interval later.
      if (next->clock->isActive() && next->clock->starts() == before) next->at += next->clock->interval();
    }
    recordMatch();
  }

  std::vector<SeatSeries> series_;

 protected:
  // A turn is counted only when this call flips chosenThisRound from false to true. A refused or
  // repeated choice therefore adds nothing.
  void choosecata(int sender, std::string_view rest) override {
    bool before = slots_[sender].chosenThisRound;
    TServer::choosecata(sender, rest);
    if (!before && slots_[sender].chosenThisRound && isPlaying(sender)) {
      SeatSeries& s = series_[static_cast<std::size_t>(sender - 1)];
      ++s.turns;
      s.words += slots_[sender].wordCount;
    }
  }

 private:
  bool isPlaying(int seat) const { return seat >= 1 && seat <= static_cast<int>(series_.size()); }

  void recordMatch() {
    int best = 0;
    int atBest = 0;
    for (std::size_t i = 0; i < series_.size(); ++i) {
      const PlayerSlot& seat = slots_[static_cast<int>(i) + 1];
      series_[i].totals.push_back(seat.total);
      for (int c = 0; c < kCategories; ++c)
        if (seat.boxes[static_cast<std::size_t>(c)] == 0) ++series_[i].zeroBoxes[static_cast<std::size_t>(c)];
      // The first seat sets the initial best, so all-negative or all-zero totals still compare
      // correctly.
      if (i == 0 || seat.total > best) {
        best = seat.total;
        atBest = 1;
      } else if (seat.total == best) {
        ++atBest;
      }
    }
    // Each seat at the best total gets a win when it is alone there, otherwise a tie.
    for (std::size_t i = 0; i < series_.size(); ++i) {
      if (slots_[static_cast<int>(i) + 1].total != best) continue;
      if (atBest == 1)
        ++series_[i].wins;
      else
        ++series_[i].ties;
    }
  }

  SelfPlayOptions options_;
};

SelfPlayResult runSelfPlay(const SelfPlayOptions& options) {
  SelfPlayHost host(options);
  for (int m = 0; m < options.matches; ++m) host.playOne();
  return {options, host.series_};
}

std::string formatSelfPlay(const SelfPlayResult& result) {
  const SelfPlayOptions& o = result.options;
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "Self-play: %d matches, seed %u, %d s turns, computer step %d ms\n",
                o.matches, o.seed, o.turnSeconds, o.botSpeedMs);
  out += line;
  out += "seat  skill      mean total  spread  words/turn  wins  ties\n";
  for (std::size_t i = 0; i < result.seats.size(); ++i) {
    const SeatSeries& s = result.seats[i];
    // Using at least 1 avoids division by zero when no match was played; the mean and spread then
    // print as 0.
    double n = static_cast<double>(std::max<std::size_t>(1, s.totals.size()));
    double mean = 0;
    for (int t : s.totals) mean += t;
    mean /= n;
    double var = 0;
    for (int t : s.totals) var += (t - mean) * (t - mean);
    // The spread is the population standard deviation of the match totals.
    double spread = std::sqrt(var / n);
    double perTurn = s.turns ? static_cast<double>(s.words) / static_cast<double>(s.turns) : 0.0;
    std::snprintf(line, sizeof line, "%-4zu  %-9s  %10.1f  %6.1f  %10.2f  %4d  %4d\n", i + 1,
                  skillName(s.skill), mean, spread, perTurn, s.wins, s.ties);
    out += line;
  }
  out += "box filled with 0, % of matches:\n";
  out += "seat     1     2     3     4     5     6     7     8     9    10\n";
  for (std::size_t i = 0; i < result.seats.size(); ++i) {
    const SeatSeries& s = result.seats[i];
    double n = static_cast<double>(std::max<std::size_t>(1, s.totals.size()));
    std::snprintf(line, sizeof line, "%-4zu", i + 1);
    out += line;
    for (int zeros : s.zeroBoxes) {
      // For example, 3 zero fills in 20 matches prints as 15.
      std::snprintf(line, sizeof line, "  %4.0f", 100.0 * zeros / n);
      out += line;
    }
    out += "\n";
  }
  return out;
}

// Splits on commas and parses each part; out is left unchanged on any failure. At most kSeatCount
// skills are accepted.
bool parseSeatSkills(const std::string& text, std::vector<Skill>& out) {
  std::vector<Skill> seats;
  std::size_t at = 0;
  // `<=` lets a text ending in a comma, or an empty text, yield a final empty part, which then
  // goes to parseSkill.
  while (at <= text.size()) {
    std::size_t comma = text.find(',', at);
    std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    auto skill = parseSkill(part);
    if (!skill) return false;
    seats.push_back(*skill);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (seats.empty() || seats.size() > static_cast<std::size_t>(kSeatCount)) return false;
  out = std::move(seats);
  return true;
}

}  // namespace quillax
