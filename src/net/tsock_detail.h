#pragma once
// Small helpers shared by the TSock sources; not part of the interface.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>

#include <cstdint>
#include <string>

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

inline std::string dottedText(std::uint32_t networkAddr) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = networkAddr;
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

inline void setNonBlocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return;
  fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

inline sockaddr_in toSockaddr(std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = port;
  sa.sin_addr.s_addr = addr;
  return sa;
}

}  // namespace quillax::detail
