/*
 * Connects one TSock to a loopback port, frames outgoing text, and splits incoming bytes into
 * received_ while noting the slot the host offers. The waiting methods pump the event loop until a
 * condition on received_ or on the closed flag holds. login relies on the slot offer to send its
 * own login and then waits for its own arrival.
 */
#include "support/wire_client.h"

#include "support/pump.h"

namespace quillax::test {

WireClient::WireClient(int port) : sock_(std::make_unique<TSock>()) {
  sock_->setHostName("127.0.0.1");
  sock_->setPortName(std::to_string(port));
  sock_->OnRead = [this](TSock* s, int) {
    std::size_t before = received_.size();
    framer_.feed(s->Receive(), received_);
    // Only the messages added by this read are scanned. Each slot offer replaces the previous one,
    // and an offer that does not parse sets 0.
    for (std::size_t i = before; i < received_.size(); ++i) {
      auto split = wire::splitCommand(received_[i]);
      if (split && split->command == wire::cmd::sendlogininfo)
        offeredSlot_ = wire::parseInt(split->rest).value_or(0);
    }
  };
  // Either a disconnect event or a "Socket Closed" info message marks the client closed.
  sock_->OnDisconnect = [this](TSock*) { closed_ = true; };
  sock_->OnInfo = [this](TSock*, TSocketInfo, const std::string& m) {
    if (m == "Socket Closed") closed_ = true;
  };
  sock_->Open();
}

WireClient::~WireClient() = default;

void WireClient::send(std::string_view text) { sock_->Send(wire::frame(text)); }
void WireClient::sendRaw(std::string_view bytes) { sock_->Send(bytes); }
void WireClient::close() { sock_->Close(); }

bool WireClient::login(const std::string& name) {
  if (!pumpUntil([&] { return offeredSlot_ != 0; })) return false;
  send(wire::logininfo(offeredSlot_, wire::kVersion, name));
  return waitFor(wire::newplayerinfo(offeredSlot_, name));
}

std::vector<std::string> WireClient::withCommand(std::string_view command) const {
  std::vector<std::string> out;
  for (const auto& m : received_) {
    auto split = wire::splitCommand(m);
    if (split && split->command == command) out.push_back(m);
  }
  return out;
}

bool WireClient::has(std::string_view message) const {
  for (const auto& m : received_)
    if (m == message) return true;
  return false;
}

bool WireClient::waitFor(std::string_view message, int timeoutMs) {
  return pumpUntil([&] { return has(message); }, timeoutMs);
}

bool WireClient::waitForCount(std::string_view command, int n, int timeoutMs) {
  // count rescans every stored message on each poll, so the wait counts all arrivals since the
  // last clearReceived.
  return pumpUntil([&] { return count(command) >= n; }, timeoutMs);
}

bool WireClient::waitClosed(int timeoutMs) {
  return pumpUntil([&] { return closed_; }, timeoutMs);
}

}  // namespace quillax::test
