#pragma once
#include <functional>
#include <string>
#include <sys/socket.h>

namespace quillax::test {

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
bool pumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Runs the event loop for about ms milliseconds.
void pumpFor(int ms);

// A port on 127.0.0.1 that nobody uses right now (TCP, or UDP with SOCK_DGRAM).
std::string freeLoopbackPort(int type = SOCK_STREAM);

}  // namespace quillax::test
