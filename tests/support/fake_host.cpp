/*
 * Accepts loopback connections, splits each connection's bytes into messages, and gathers the
 * messages from all connections into one list in arrival order. The constructor starts listening.
 * Tests then pump the event loop through waitForClients and waitForMessage, and they address
 * connections by the order they were accepted.
 */
#include "fake_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "support/pump.h"

namespace quillax::test {

FakeHost::FakeHost() {
  listener_.setPortName("0");
  listener_.OnAccept = [this](TSock* s) {
    TSock* n = nullptr;
    if (!s->Accept(n)) return;
    clients_.push_back(n);
    n->OnRead = [this](TSock* c, int) {
      std::vector<std::string> got;
      // operator[] makes a Framer on a connection's first read. Each connection then keeps its own
      // partial message between reads.
      framers_[c].feed(c->Receive(), got);
      received_.insert(received_.end(), got.begin(), got.end());
    };
  };
  listener_.setListen(true);
}

FakeHost::~FakeHost() {
  // The callbacks capture this, so they are cleared here to keep them from running after the host
  // is gone.
  for (TSock* c : clients_) {
    c->OnRead = nullptr;
    c->OnInfo = nullptr;
  }
}

bool FakeHost::waitForClients(std::size_t n) {
  return pumpUntil([&] { return clients_.size() >= n; });
}

void FakeHost::send(std::size_t i, const std::vector<std::string>& texts) {
  std::string bytes;
  for (const auto& t : texts) bytes += wire::frame(t);
  sendRaw(i, bytes);
}

void FakeHost::sendRaw(std::size_t i, const std::string& bytes) { clients_.at(i)->Send(bytes); }

bool FakeHost::waitForMessage(const std::string& text, int timeoutMs) {
  return pumpUntil(
      [&] { return std::find(received_.begin(), received_.end(), text) != received_.end(); },
      timeoutMs);
}

void FakeHost::dropClient(std::size_t i) { clients_.at(i)->Close(); }

}  // namespace quillax::test
