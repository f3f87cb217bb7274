// The speakers: a module of its own, loaded when sound is first wanted, so
// that the audio chain it links (Qt Multimedia, the sound server's client
// and the codecs behind it) is neither loaded nor resident before then.
// Plays the recordings the program registered under :/sounds/.
#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <map>

#include "shell/sound_output.h"

namespace {

class SpeakerOutput : public quillax::SoundOutput {
 public:
  SpeakerOutput() {
    // Asked once: a machine without a sound server or device gets silence
    // rather than one warning per sound.
    silent_ = QMediaDevices::audioOutputs().isEmpty();
    // Every session opens with this one; loaded now, it is ready when asked for.
    if (!silent_) effectFor(QStringLiteral("entered"));
  }

  QString backEnd() const override { return silent_ ? QStringLiteral("no device") : QStringLiteral("speakers"); }

  void play(const QString& name) override {
    if (silent_) return;
    if (!QFile::exists(QStringLiteral(":/sounds/%1.wav").arg(name))) {
      QApplication::beep();
      return;
    }
    if (playing_) playing_->stop();
    playing_ = effectFor(name);
    playing_->play();  // queued by the effect itself until the file is loaded
  }

 private:
  // One effect per recording, kept: each decodes its file once, and
  // switching between them is only a stop and a play.
  QSoundEffect* effectFor(const QString& name) {
    QSoundEffect*& effect = effects_[name];
    if (!effect) {
      effect = new QSoundEffect(&holder_);
      effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(name)));
    }
    return effect;
  }

  QObject holder_;
  std::map<QString, QSoundEffect*> effects_;
  QSoundEffect* playing_ = nullptr;
  bool silent_ = true;
};

}  // namespace

// Called on the GUI thread, after the module was loaded on any thread.
extern "C" Q_DECL_EXPORT quillax::SoundOutput* quillax_make_speakers() { return new SpeakerOutput; }
