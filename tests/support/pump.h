#pragma once
#include <functional>

namespace quillax::test {

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
bool pumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Runs the event loop for about ms milliseconds.
void pumpFor(int ms);

}  // namespace quillax::test
