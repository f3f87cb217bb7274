// The line that tells a hosting player what friends should type.
#include <gtest/gtest.h>

#include "net/join_hint.h"

using namespace quillax;

TEST(JoinHint, NamesEveryReachableAddressIpv4First) {
  std::vector<std::string> interfaces = {"127.0.0.1", "::1", "2001:db8::7", "fe80::1", "192.0.2.7",
                                         "0.0.0.0", "192.0.2.7", "::ffff:192.0.2.9", "198.51.100.4"};
  EXPECT_EQ(joinableAddresses(interfaces),
            (std::vector<std::string>{"192.0.2.7", "198.51.100.4", "2001:db8::7"}));
  EXPECT_EQ(joinHint(7772, interfaces),
            "Hosting on port 7772. Others can join with: quillax NAME 192.0.2.7 false, or quillax NAME "
            "198.51.100.4 false, or quillax NAME 2001:db8::7 false");
}

TEST(JoinHint, OnlyLoopbackSaysSo) {
  EXPECT_EQ(joinHint(7772, {"127.0.0.1", "::1"}),
            "Hosting on port 7772. No network address was found: only this machine can join, with: "
            "quillax NAME 127.0.0.1 false");
}

// Runs on the real machine's interfaces, so it checks only that no loopback address ever reaches
// the list, whatever the machine has.
TEST(JoinHint, TheMachinesOwnListHoldsNoLoopback) {
  for (const auto& a : interfaceAddresses()) {
    EXPECT_NE(a.rfind("127.", 0), 0u) << a;
    EXPECT_NE(a, "::1");
  }
}
