// TServer's held seats: a seated player whose connection dropped in a running
// match (a Wi-Fi blip) keeps the seat for kSeatHoldMs. Its turns pass as for
// an empty seat; a login with the same name gets the seat back with its
// score card, even when a lower slot is free.
#include <chrono>

#include "host/tserver.h"

namespace quillax {

namespace {

long long steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void TServer::holdSeat(int seat, const std::string& name) {
  long long now = holdClock_ ? holdClock_() : steadyMs();
  holds_[static_cast<std::size_t>(seat)] = {name, now + kSeatHoldMs};
}

void TServer::releaseHolds() { holds_.fill({}); }

unsigned TServer::heldSeats() const {
  long long now = holdClock_ ? holdClock_() : steadyMs();
  unsigned held = 0;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    const SeatHold& h = holds_[static_cast<std::size_t>(seat)];
    if (!h.name.empty() && now < h.until && !slots_[seat].inUse) held |= 1u << seat;
  }
  return held;
}

int TServer::heldSeatFor(const std::string& name) const {
  unsigned held = heldSeats();
  for (int seat = 1; seat <= kSeatCount; ++seat)
    if ((held & (1u << seat)) && holds_[static_cast<std::size_t>(seat)].name == name) return seat;
  return 0;
}

void TServer::reclaimSeat(int from, int to) {
  PlayerSlot& was = slots_[from];
  PlayerSlot& seat = slots_[to];
  TSock* conn = was.connection;
  // Requests still queued under the old slot number would speak for it; the
  // connection's allowance goes with it.
  dropQueuedFrom(from);
  inboxOf(to) = std::move(inboxOf(from));
  inboxOf(to).loggedIn = false;
  inboxOf(from) = Inbox{};
  seat.connection = conn;
  seat.carry = std::move(was.carry);
  seat.inUse = true;
  if (conn) conn->Tag = to;
  was.connection = nullptr;
  was.carry.clear();
  was.inUse = false;
  was.name.clear();
  holds_[static_cast<std::size_t>(to)] = {};
  state_.newcomerSlot = to;
  // Nobody was told of the slot it had been offered; the client logs in
  // again under the slot it is offered now.
  sendTo(to, wire::sendlogininfo(to));
  if (conn) armLoginTimeout(to, conn);
}

}  // namespace quillax
