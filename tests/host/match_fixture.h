#pragma once
// A whole match on an in-process host, its clocks ticked by hand.
#include <string>
#include <vector>

#include "host_fixture.h"

namespace quillax::test {

class Match : public HostTestOf<MatchServer> {
 protected:
  void SetUp() override {
    HostTestOf<MatchServer>::SetUp();
    server.setRandomSeed(12345);
  }

  void start(WireClient& host, int seconds, bool bots, bool simultaneous) {
    host.send(wire::startgame("Ann", seconds, bots, simultaneous));
    deliver();
  }

  // Ticks the turn clock until the phase is `phase` (at most `limit` ticks).
  void tickUntilPhase(int phase, int limit = 100) {
    for (int i = 0; i < limit && server.state().timerPhase != phase; ++i) server.timer1Timer();
    ASSERT_EQ(server.state().timerPhase, phase);
  }

  // Runs the clock through the rest of this turn into the next.
  void nextTurn() {
    for (int i = 0; i < 200 && server.state().timerPhase == kPhaseGetReady; ++i) server.timer1Timer();
    tickUntilPhase(kPhaseGetReady, 200);
  }

  static std::vector<std::string> lettersOf(const WireClient& c, int throwNumber) {
    std::vector<std::string> out;
    for (const auto& m : c.withCommand(wire::cmd::theletters)) {
      wire::FieldReader r(wire::splitCommand(m)->rest);
      r.number();
      if (r.number() == throwNumber) out.push_back(std::string(r.rest()));
    }
    return out;
  }

  std::vector<std::string> nextplayers(const WireClient& c) { return c.withCommand(wire::cmd::nextplayer); }
};

}  // namespace quillax::test
