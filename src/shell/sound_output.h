#pragma once
// Where a sound goes: the speakers, or a test's recorder.
#include <QString>

namespace quillax {

// Names are lower case ("dice", "wave6").
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void play(const QString& name) = 0;
};

}  // namespace quillax
