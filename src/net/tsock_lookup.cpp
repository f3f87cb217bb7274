#include "tsock.h"

#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

#include <mutex>
#include <utility>
#include <vector>

#include "tsock_detail.h"

// Name and port lookups, and the process-wide cache of looked-up host names.

namespace quillax {

using detail::dottedText;
using detail::startsWithDigit;

namespace {

// Names looked up by LookupHost stay cached for the life of the process.
struct HostCache {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::uint32_t>> entries;
};

HostCache& hostCache() {
  static HostCache cache;
  return cache;
}

}  // namespace

std::string TSock::PeerAddressText() const { return dottedText(peer_.addr); }

std::uint32_t TSock::LookupHost(const std::string& name) {
  info(siLookup, "Lookup Of Host " + name);
  if (startsWithDigit(name)) return inet_addr(name.c_str());
  HostCache& cache = hostCache();
  {
    std::lock_guard lock(cache.mutex);
    for (const auto& [cachedName, addr] : cache.entries)
      if (strcasecmp(cachedName.c_str(), name.c_str()) == 0) return addr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result)
    throw ESockException("Host Lookup - Could Not Find Host Entry");
  std::uint32_t addr = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(result);
  std::lock_guard lock(cache.mutex);
  cache.entries.emplace_back(name, addr);
  return addr;
}

std::uint16_t TSock::LookupPort(const std::string& name) {
  info(siLookup, "Lookup Of Port " + name);
  if (startsWithDigit(name)) {
    unsigned long value = 0;
    for (char c : name) {
      if (c < '0' || c > '9' || value > 65535)
        throw ESockException("Port Lookup - Could Not Find Service Entry");
      value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) throw ESockException("Port Lookup - Could Not Find Service Entry");
    return htons(static_cast<std::uint16_t>(value));
  }
  servent* entry = getservbyname(name.c_str(), socketType_ == stStream ? "tcp" : "udp");
  if (!entry) throw ESockException("Port Lookup - Could Not Find Service Entry");
  return static_cast<std::uint16_t>(entry->s_port);
}

}  // namespace quillax
