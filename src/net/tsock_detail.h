#pragma once
// Small helpers shared by the TSock sources; not part of the interface.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>

#include "tsock.h"

namespace quillax::detail {

// Handlers are called through a copy: a handler may destroy the TSock that
// holds it, and with it the std::function that is running.
template <class Fn, class... Args>
void fire(const Fn& handler, Args... args) {
  if (!handler) return;
  Fn copy = handler;
  copy(args...);
}

inline bool startsWithDigit(const std::string& s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// Small writes go out at once instead of waiting for an acknowledgement.
inline void applyNoDelay(int fd, bool on) {
  if (!on) return;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

inline void setNonBlocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return;
  fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

// A socket address of either family, ready for bind, connect and sendto, or
// to be filled by accept, recvfrom and getsockname.
struct SockAddr {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

SockAddr toSockaddr(const HostAddress& host, std::uint16_t port);
// The host address in a socket address. An IPv4 peer of an IPv6 socket
// (::ffff:a.b.c.d) reads as plain IPv4, so it is shown and compared as such.
HostAddress fromSockaddr(const SockAddr& sa, std::uint16_t* port = nullptr);
// The address a connection to a looked-up name goes to: the first IPv4 one,
// else the first IPv6 one; nullptr when the list has neither.
const addrinfo* preferredAddress(const addrinfo* list);

}  // namespace quillax::detail
