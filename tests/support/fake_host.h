#pragma once
// A stand-in for the host in client tests: a plain TSock listener on a free
// loopback port that records what clients send and sends wire messages back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/tsock.h"
#include "net/wire.h"
#include "support/pump.h"

namespace quillax::test {

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();

  std::string port() const { return std::to_string(listener_.LocalPort()); }
  // Accepted connections in order; waitForClients() pumps until n arrived.
  bool waitForClients(std::size_t n);
  std::size_t clientCount() const { return clients_.size(); }
  TSock& client(std::size_t i) { return *clients_.at(i); }
  // Sends message texts (framed) to connection i, all in one write.
  void send(std::size_t i, const std::vector<std::string>& texts);
  void sendRaw(std::size_t i, const std::string& bytes);
  // Every complete message received, from any connection, in order.
  const std::vector<std::string>& received() const { return received_; }
  bool waitForMessage(const std::string& text, int timeoutMs = 5000);
  void dropClient(std::size_t i);

 private:
  TSock listener_;
  std::vector<TSock*> clients_;
  std::map<TSock*, wire::Framer> framers_;
  std::vector<std::string> received_;
};


}  // namespace quillax::test
