#pragma once
// An in-process TServer on an ephemeral loopback port with its clocks ticked
// by hand, and real loopback clients talking to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/tserver.h"
#include "net/wire.h"
#include "support/pump.h"
#include "support/wire_client.h"

namespace quillax::test {

using Lines = std::vector<std::string>;

// A TServer whose state a test may arrange, and which records where it
// reached the turn flow.
class ProbeServer : public TServer {
 public:
  using TServer::slots_;
  using TServer::state_;
  std::vector<int> phasesRanOut;
  int turnStarts = 0;

 protected:
  void findplayer() override { ++turnStarts; }
  void phaseRanOut(int phase) override { phasesRanOut.push_back(phase); }
};

// A TServer whose whole turn flow runs; a test may arrange its state.
class MatchServer : public TServer {
 public:
  using TServer::findplayer;
  using TServer::slots_;
  using TServer::state_;
};

template <class Server>
class HostTestOf : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setManualClocks(true);
    server.listenOn("0");
    port = server.listeningPort();
  }

  // A new connection, once the host has offered it a slot.
  WireClient& connect() {
    clients.push_back(std::make_unique<WireClient>(port));
    WireClient& c = *clients.back();
    EXPECT_TRUE(pumpUntil([&] { return c.offeredSlot() != 0 || c.closed(); }));
    return c;
  }

  // The slot the host offered this client, 0 when none.
  static int slotOf(const WireClient& c) { return c.offeredSlot(); }

  // Connects and logs in; returns once the login has been carried out.
  WireClient& join(const std::string& name, std::string_view version = wire::kVersion) {
    WireClient& c = connect();
    c.send(wire::logininfo(slotOf(c), version, name));
    deliver();
    EXPECT_TRUE(c.waitForCount(wire::cmd::newplayerinfo, 1));
    return c;
  }

  // Waits until `n` requests are queued, then dispatches them, one tick each.
  void deliver(std::size_t n = 1) {
    ASSERT_TRUE(pumpUntil([&] { return server.queuedMessages() >= n; }))
        << "only " << server.queuedMessages() << " of " << n << " requests arrived";
    for (std::size_t i = 0; i < n; ++i) server.socktimerTimer();
  }

  // Returns once everything the host has sent so far has reached every open
  // client: a chat line sent after it arrives behind it on every connection.
  void sync() {
    WireClient* from = nullptr;
    for (auto& c : clients)
      if (!c->closed() && server.slotTable()[slotOf(*c)].connection) {
        from = c.get();
        break;
      }
    ASSERT_NE(from, nullptr);
    std::string text = std::string(kSyncMark) + std::to_string(++syncs_);
    from->send(wire::chat(slotOf(*from), text));
    deliver();
    for (auto& c : clients) {
      if (c->closed()) continue;
      ASSERT_TRUE(pumpUntil([&] {
        for (const auto& m : c->withCommand(wire::cmd::chat))
          if (m.ends_with(" chats: " + text)) return true;
        return c->closed();
      }));
    }
  }

  // What a client received apart from the sync lines.
  static std::vector<std::string> news(const WireClient& c) {
    std::vector<std::string> out;
    for (const auto& m : c.received())
      if (m.find(kSyncMark) == std::string::npos) out.push_back(m);
    return out;
  }

  // Lets everything sent so far arrive, then forgets it.
  void forgetAll() {
    sync();
    for (auto& c : clients) c->clearReceived();
  }

  static constexpr std::string_view kSyncMark = "~sync#";
  Server server;
  int port = 0;
  std::vector<std::unique_ptr<WireClient>> clients;

 private:
  int syncs_ = 0;
};

using HostTest = HostTestOf<ProbeServer>;

}  // namespace quillax::test
