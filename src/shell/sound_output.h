#pragma once
// Where a sound goes: the speakers, or a test's recorder.
#include <QString>

namespace quillax {

// Names are lower case ("dice", "wave6").
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void play(const QString& name) = 0;
  // Where sounds go now, for a look from outside: "speakers" once the audio
  // back end is up, "no device" when it found no audio output, "silent"
  // without the speakers module, "loading" before it is known.
  virtual QString backEnd() const { return QStringLiteral("speakers"); }
};

}  // namespace quillax
