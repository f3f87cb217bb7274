/*
 * Turns host and port names into the addresses sockets use, and converts HostAddress to and from
 * system socket addresses. LookupHost sends an IPv6 literal to parseIPv6 and a name starting with
 * a digit to inet_addr, neither of them cached. Only other host names go through getaddrinfo, are
 * reduced to one address by preferredAddress, and are appended to hostCache under its mutex.
 * LookupPort parses decimal ports itself and asks the services database for named ones.
 */
#include "tsock.h"

#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "tsock_detail.h"

// Name and port lookups, and the process-wide cache of looked-up host names.

namespace quillax {

using detail::fromSockaddr;
using detail::SockAddr;
using detail::startsWithDigit;

namespace {

// Names looked up by LookupHost stay cached for the life of the process.
struct HostCache {
  // Held only while scanning or appending, never during getaddrinfo.
  std::mutex mutex;
  std::vector<std::pair<std::string, HostAddress>> entries;
};

// A function-local static, so the cache is built on first use.
HostCache& hostCache() {
  static HostCache cache;
  return cache;
}

}  // namespace

// The four bytes are copied as given, so network order is kept; family stays AF_INET and the other
// twelve bytes stay zero.
HostAddress HostAddress::fromIPv4(std::uint32_t networkAddr) {
  HostAddress a;
  std::memcpy(a.bytes.data(), &networkAddr, 4);
  return a;
}

std::uint32_t HostAddress::IPv4() const {
  std::uint32_t addr = 0;
  if (family == AF_INET) std::memcpy(&addr, bytes.data(), 4);
  return addr;
}

std::string HostAddress::text() const {
  // Zeroed so a failed conversion yields an empty string; the size fits text of either family.
  char out[INET6_ADDRSTRLEN] = {};
  inet_ntop(family, bytes.data(), out, sizeof out);
  return out;
}

namespace detail {

SockAddr toSockaddr(const HostAddress& host, std::uint16_t port) {
  SockAddr sa;
  if (host.family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&sa.storage);
    in6->sin6_family = AF_INET6;
    // The port is already in network order and is stored unchanged; the length is set per family
    // so bind and connect get the exact size.
    in6->sin6_port = port;
    std::memcpy(&in6->sin6_addr, host.bytes.data(), 16);
    in6->sin6_scope_id = host.scope;
    sa.length = sizeof(sockaddr_in6);
  } else {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&sa.storage);
    in4->sin_family = AF_INET;
    in4->sin_port = port;
    in4->sin_addr.s_addr = host.IPv4();
    sa.length = sizeof(sockaddr_in);
  }
  return sa;
}

HostAddress fromSockaddr(const SockAddr& sa, std::uint16_t* port) {
  HostAddress a;
  if (sa.storage.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&sa.storage);
    if (port) *port = in6->sin6_port;
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
      std::memcpy(a.bytes.data(), in6->sin6_addr.s6_addr + 12, 4);
      return a;
    }
    a.family = AF_INET6;
    std::memcpy(a.bytes.data(), &in6->sin6_addr, 16);
    a.scope = in6->sin6_scope_id;
    return a;
  }
  const auto* in4 = reinterpret_cast<const sockaddr_in*>(&sa.storage);
  if (port) *port = in4->sin_port;
  return HostAddress::fromIPv4(in4->sin_addr.s_addr);
}

const addrinfo* preferredAddress(const addrinfo* list) {
  const addrinfo* v6 = nullptr;
  for (const addrinfo* a = list; a; a = a->ai_next) {
    // The first IPv4 entry wins at once: for a list v6, v4, v6 the second entry is returned, and
    // for v6, v6 the first.
    if (a->ai_family == AF_INET) return a;
    if (a->ai_family == AF_INET6 && !v6) v6 = a;
  }
  return v6;
}

}  // namespace detail

namespace {

HostAddress addressOf(const addrinfo& a) {
  SockAddr sa;
  // Copies no more than the storage holds, whatever ai_addrlen says.
  std::memcpy(&sa.storage, a.ai_addr, std::min<std::size_t>(a.ai_addrlen, sizeof sa.storage));
  return fromSockaddr(sa);
}

// The address of a numeric IPv6 name ("::1", "[::1]", "fe80::1%eth0").
HostAddress parseIPv6(std::string name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  addrinfo hints{};
  hints.ai_family = AF_INET6;
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* result = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result)
    throw ESockException("Host Lookup - Could Not Find Host Entry");
  HostAddress addr = addressOf(*result);
  freeaddrinfo(result);
  return addr;
}

}  // namespace

std::string TSock::PeerAddressText() const { return peer_.host.text(); }

HostAddress TSock::LookupHost(const std::string& name) {
  info(siLookup, "Lookup Of Host " + name);
  // Only an IPv6 literal holds a colon; one may start with a digit too.
  if (name.find(':') != std::string::npos) return parseIPv6(name);
  if (startsWithDigit(name)) return HostAddress::fromIPv4(inet_addr(name.c_str()));
  HostCache& cache = hostCache();
  {
    std::lock_guard lock(cache.mutex);
    // Names compare case-insensitively, so "Host" and "host" share one entry.
    for (const auto& [cachedName, addr] : cache.entries)
      if (strcasecmp(cachedName.c_str(), name.c_str()) == 0) return addr;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  // An empty name is refused before it reaches getaddrinfo.
  if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result)
    throw ESockException("Host Lookup - Could Not Find Host Entry");
  const addrinfo* chosen = detail::preferredAddress(result);
  std::optional<HostAddress> found;
  if (chosen) found = addressOf(*chosen);
  freeaddrinfo(result);
  if (!found) throw ESockException("Host Lookup - Could Not Find Host Entry");
  HostAddress addr = *found;
  std::lock_guard lock(cache.mutex);
  cache.entries.emplace_back(name, addr);
  return addr;
}

std::uint16_t TSock::LookupPort(const std::string& name) {
  info(siLookup, "Lookup Of Port " + name);
  if (startsWithDigit(name)) {
    unsigned long value = 0;
    for (char c : name) {
      // Checking before the multiply keeps value from overflowing; "8a" fails on the letter.
      if (c < '0' || c > '9' || value > 65535)
        throw ESockException("Port Lookup - Could Not Find Service Entry");
      value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    // Catches the last digit: "65536" passes the loop check at 6553 but ends at 65536 and is
    // refused here, while "80" returns htons(80).
    if (value > 65535) throw ESockException("Port Lookup - Could Not Find Service Entry");
    return htons(static_cast<std::uint16_t>(value));
  }
  servent* entry = getservbyname(name.c_str(), socketType_ == stStream ? "tcp" : "udp");
  if (!entry) throw ESockException("Port Lookup - Could Not Find Service Entry");
  // s_port is already in network order, so only the width changes.
  return static_cast<std::uint16_t>(entry->s_port);
}

}  // namespace quillax
