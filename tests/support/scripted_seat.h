#pragma once
// Seat 1 of a test match, played by script: it rolls once when its turn is
// announced and takes the first open box when asked to choose.
#include <set>
#include <string>

#include "net/wire.h"
#include "support/wire_client.h"

namespace quillax::test {

class ScriptedSeat {
 public:
  explicit ScriptedSeat(WireClient& client) : client_(client) {}

  // Answers everything that arrived since the last call.
  void react() {
    for (; seen_ < client_.received().size(); ++seen_) {
      const std::string& m = client_.received()[seen_];
      if (m.starts_with("CMD_nextplayer+1+")) client_.send(wire::throw_(1));
      if (m == "CMD_choosecat+1+" && !open_.empty()) client_.send(wire::choosecata(1, *open_.begin()));
      if (m.starts_with("CMD_hisscore+1+")) {
        wire::FieldReader r(wire::splitCommand(m)->rest);
        r.number();  // seat
        r.number();  // total
        open_.erase(r.number().value_or(0));
      }
    }
  }

  // The boxes of seat 1 still open.
  const std::set<int>& open() const { return open_; }

 private:
  WireClient& client_;
  std::size_t seen_ = 0;
  std::set<int> open_ = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

}  // namespace quillax::test
