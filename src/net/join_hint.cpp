/*
 * Collects this machine's interface addresses as text and narrows them to those others could join.
 * It then builds the line telling friends how to join. Every list passes through
 * joinableAddresses(), which drops unreachable addresses, removes repeats and puts IPv4 before
 * IPv6.
 */
#include "net/join_hint.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace quillax {

namespace {

// The family is decided by the text alone: a colon means IPv6.
bool isIpv6(const std::string& a) { return a.find(':') != std::string::npos; }

bool joinable(const std::string& a) {
  if (isIpv6(a)) {
    in6_addr six{};
    if (inet_pton(AF_INET6, a.c_str(), &six) != 1) return false;
    return !IN6_IS_ADDR_LOOPBACK(&six) && !IN6_IS_ADDR_UNSPECIFIED(&six) && !IN6_IS_ADDR_LINKLOCAL(&six) &&
           !IN6_IS_ADDR_V4MAPPED(&six);
  }
  in_addr four{};
  // Text that does not parse as its family is dropped.
  if (inet_pton(AF_INET, a.c_str(), &four) != 1) return false;
  std::uint32_t host = ntohl(four.s_addr);
  return (host >> 24) != 127 && host != 0;
}

}  // namespace

std::vector<std::string> joinableAddresses(const std::vector<std::string>& addresses) {
  std::vector<std::string> out;
  for (const auto& a : addresses)
    if (joinable(a) && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  // Stable, so IPv4 moves ahead of IPv6 without reordering either kind.
  std::stable_partition(out.begin(), out.end(), [](const std::string& a) { return !isIpv6(a); });
  return out;
}

std::vector<std::string> interfaceAddresses() {
  std::vector<std::string> found;
  ifaddrs* list = nullptr;
  // If getifaddrs fails, no addresses are returned, and joinHint falls back to the
  // this-machine-only line.
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Interfaces that are down or have no address are skipped, and so are families other than IPv4
    // and IPv6.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (i->ifa_addr->sa_family == AF_INET) {
      auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found.emplace_back(text);
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      auto* in = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text)) found.emplace_back(text);
    }
  }
  freeifaddrs(list);
  return joinableAddresses(found);
}

std::string joinHint(int port, const std::vector<std::string>& addresses) {
  std::string line = "Hosting on port " + std::to_string(port) + ". ";
  std::vector<std::string> usable = joinableAddresses(addresses);
  if (usable.empty())
    return line + "No network address was found: only this machine can join, with: quillax NAME 127.0.0.1 false";
  line += "Others can join with: ";
  for (std::size_t i = 0; i < usable.size(); ++i) {
    if (i > 0) line += ", or ";
    line += "quillax NAME " + usable[i] + " false";
  }
  return line;
}

}  // namespace quillax
