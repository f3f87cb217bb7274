#pragma once
// What a hosting player tells friends: the addresses of this machine that
// others could join, and the line that says how.
#include <string>
#include <vector>

namespace quillax {

// This machine's addresses that others could reach: every interface that is
// up, IPv4 and IPv6, without loopback and without IPv6 link-local addresses
// (they need an interface name to be reached). IPv4 first, each once.
std::vector<std::string> interfaceAddresses();

// Keeps, in order and each once, the addresses others could use; drops
// loopback, unspecified and IPv6 link-local ones.
std::vector<std::string> joinableAddresses(const std::vector<std::string>& addresses);

// "Hosting on port 7772. Others can join with: quillax NAME 192.0.2.7 false"
// with ", or quillax NAME <address> false" for every further address; when
// there is none, says that only this machine can join.
std::string joinHint(int port, const std::vector<std::string>& addresses);

}  // namespace quillax
