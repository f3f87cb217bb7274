#pragma once
// A small wire-protocol client for tests: one TSock to a loopback port, a
// Framer, and every message it has received (without terminators).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/tsock.h"
#include "net/wire.h"

namespace quillax::test {

class WireClient {
 public:
  // Starts connecting to 127.0.0.1:port; the event loop completes it.
  explicit WireClient(int port);
  ~WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  void send(std::string_view text);        // one framed message
  void sendRaw(std::string_view bytes);    // bytes as they are
  void close();

  bool connected() const { return sock_->Connected(); }
  bool closed() const { return closed_; }
  const std::vector<std::string>& received() const { return received_; }
  // Messages whose command word is `command` ("CMD_chat"), in arrival order.
  std::vector<std::string> withCommand(std::string_view command) const;
  int count(std::string_view command) const {
    return static_cast<int>(withCommand(command).size());
  }
  bool has(std::string_view message) const;
  // Forgets what arrived so far (the slot offer is kept).
  void clearReceived() { received_.clear(); }
  // The slot the host offered in "CMD_sendlogininfo", 0 before any offer.
  int offeredSlot() const { return offeredSlot_; }

  // Waits for the slot offer, logs in as `name` and waits for the own
  // arrival; false when either did not come.
  bool login(const std::string& name);
  // Pumps the event loop until a message equal to `message` arrives.
  bool waitFor(std::string_view message, int timeoutMs = 5000);
  // Pumps until `n` messages of `command` have arrived.
  bool waitForCount(std::string_view command, int n, int timeoutMs = 5000);
  bool waitClosed(int timeoutMs = 5000);

 private:
  std::unique_ptr<TSock> sock_;
  wire::Framer framer_;
  std::vector<std::string> received_;
  bool closed_ = false;
  int offeredSlot_ = 0;
};

}  // namespace quillax::test
