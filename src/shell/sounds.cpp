#include "sounds.h"

#include <dlfcn.h>

#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>

#include <thread>
#include <utility>

#include "net/app_error.h"
#include "net/wire.h"
#include "shell/startup_trace.h"

// Outside any namespace, as the resource system requires; a static library's
// resources are otherwise dropped by the linker.
static void initSoundResources() { Q_INIT_RESOURCE(sounds); }

namespace quillax {

namespace {

const char* const kPhraseCaptions[Sounds::kPhraseSounds] = {
    "Doh",       "Cough",    "Hello",   "Thank You",      "Where have you been?",
    "Snoring",   "Sneezing", "Sorry",   "Welcome",        "Yeehaa",
    "Yippee",    "Oh No",    "Applause", "Honk",          "Oooh",
    "Razzberry", "Cheer",    "Woman Laughing", "Man Laughing", "Crying"};

class Silence : public SoundOutput {
 public:
  void play(const QString&) override {}
  QString backEnd() const override { return QStringLiteral("silent"); }
};

// Stands in for the speakers module until it is loaded: after the first
// frame, or at the first sound if that comes sooner. Mapping and relocating
// the audio chain takes tens of milliseconds, so a worker thread loads the
// module and the GUI thread then makes the output; a sound asked for in the
// meantime plays as soon as it is made (one sound at a time, so only the
// latest waits).
class Speakers : public SoundOutput {
 public:
  explicit Speakers(QString modulePath) : modulePath_(std::move(modulePath)) {
    initSoundResources();
    afterFirstFrame(&holder_, [this] { load(); });
  }
  ~Speakers() override {
    if (loader_.joinable()) loader_.join();  // its queued hand-over dies with holder_
  }

  void play(const QString& name) override {
    if (!asked_) {
      asked_ = true;
      traceStartup("first sound asked for");
    }
    if (output_) return output_->play(name);
    pending_ = name;
    load();
  }

  QString backEnd() const override { return output_ ? output_->backEnd() : QStringLiteral("loading"); }

 private:
  using Make = SoundOutput* (*)();

  void load() {
    if (loader_.joinable() || output_) return;
    traceStartup("sound module loading");
    loader_ = std::thread([this, path = QFile::encodeName(modulePath_)] {
      // Never closed: code of Qt's plugins may run until the process ends.
      void* module = path.isEmpty() ? nullptr : dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
      auto make = module ? reinterpret_cast<Make>(dlsym(module, "quillax_make_speakers")) : nullptr;
      QMetaObject::invokeMethod(&holder_, [this, make] { ready(make); }, Qt::QueuedConnection);
    });
  }

  void ready(Make make) {
    if (make) output_.reset(make());
    if (!output_) output_ = std::make_unique<Silence>();
    traceStartup("sound back end up");
    if (pending_) output_->play(*std::exchange(pending_, std::nullopt));
  }

  QString modulePath_;
  QObject holder_;
  std::thread loader_;
  std::unique_ptr<SoundOutput> output_;
  std::optional<QString> pending_;
  bool asked_ = false;
};

}  // namespace

std::unique_ptr<SoundOutput> makeSpeakerOutput() {
  // Beside the program (a build tree), else where the installation put it.
  for (const QString& dir : {QCoreApplication::applicationDirPath(), QStringLiteral(QUILLAX_MODULE_DIR)}) {
    const QString path = dir + QStringLiteral("/" QUILLAX_SPEAKERS_MODULE);
    if (QFile::exists(path)) return makeSpeakerOutput(path);
  }
  return makeSpeakerOutput(QString());
}

std::unique_ptr<SoundOutput> makeSpeakerOutput(const QString& modulePath) {
  return std::make_unique<Speakers>(modulePath);
}

Sounds::Sounds(ClientState& state, Services services, std::unique_ptr<SoundOutput> output,
               QWidget* parent)
    : QObject(parent), state_(state), services_(std::move(services)),
      output_(std::move(output)) {
  playSounds_ = new QAction(QStringLiteral("Play Sounds"), this);
  playSounds_->setObjectName("PlaySounds1");
  playerPhraseSounds_ = new QAction(QStringLiteral("Player Phrase Sounds"), this);
  playerPhraseSounds_->setObjectName("PlayerPhraseSounds1");
  for (QAction* a : {playSounds_, playerPhraseSounds_}) {
    a->setCheckable(true);
    a->setChecked(true);
    // The action has flipped its own tick by the time this runs.
    connect(a, &QAction::triggered, this, [this] { guarded([this] { save(); }); });
  }

  turnSoundMenu_ = new QMenu(QStringLiteral("Turn Sound"), parent);
  turnSoundMenu_->setObjectName("TurnSound1");
  auto* group = new QActionGroup(turnSoundMenu_);
  for (auto [name, caption, tag] : {std::tuple{"Classic1", "Classic", 0}, {"New1", "New", 1}}) {
    QAction* a = turnSoundMenu_->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("tag", tag);
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, tag] {  // Classic1Click
      setTurnSound(tag);
      guarded([this] { save(); });
    });
  }
  setTurnSound(0);

  popupSounds_ = new QMenu(parent);
  popupSounds_->setObjectName("popup_sounds");
  popupSounds_->setToolTipsVisible(true);
  for (int n = 0; n <= kPhraseSounds; ++n) {
    QString caption = n == 0 ? QStringLiteral("<Cancel>")
                             : QString::fromLatin1(kPhraseCaptions[n - 1]);
    QAction* a = popupSounds_->addAction(caption);
    a->setObjectName(n == 0 ? QStringLiteral("Cancel1") : QStringLiteral("wave%1").arg(n));
    a->setProperty("tag", n);
    a->setToolTip(caption);
    connect(a, &QAction::triggered, this, [this, n] { guarded([this, n] { wave4Click(n); }); });
  }
}

void Sounds::attachTo(QPushButton* phraseButton10) {
  button10_ = phraseButton10;
  button10_->setToolTip(QStringLiteral("Phrase Sounds"));
  button10_->installEventFilter(this);
}

bool Sounds::eventFilter(QObject* watched, QEvent* event) {
  if (watched == button10_ && event->type() == QEvent::MouseButtonRelease) {
    b_phrase10MouseUp();
    return false;
  }
  return QObject::eventFilter(watched, event);
}

void Sounds::b_phrase10MouseUp() {
  popupSounds_->popup(button10_->mapToGlobal(button10_->rect().bottomRight()));
}

void Sounds::setTurnSound(int tag) {
  tag = tag == 1 ? 1 : 0;
  turnSoundMenu_->setProperty("tag", tag);
  state_.turnSound = tag;  // the clock reads it when the own turn opens
  for (QAction* a : turnSoundMenu_->actions()) a->setChecked(a->property("tag").toInt() == tag);
}

void Sounds::save() {
  if (services_.saveSettings) services_.saveSettings();
}

void Sounds::playsounds(const std::string& name) {
  if (!playSounds()) return;
  output_->play(QString::fromLatin1(name.data(), qsizetype(name.size())).toLower());
}

void Sounds::wave4Click(int number) {
  if (number == 0) return;
  if (!state_.loggedIn || !state_.isSeat(state_.ownSlot)) return;
  // Our own sound comes back through the host like everybody else's.
  services_.send(wire::playasound(state_.ownSlot, wire::soundText(number)));
}

void Sounds::playasound(std::string_view fields) {
  wire::FieldReader r(fields);
  auto slot = r.number();
  std::string_view field = r.field();
  QString name = QString::fromLatin1(field.data(), qsizetype(field.size()));
  if (playerPhraseSounds()) {
    output_->play(name.toLower());
    return;
  }
  auto seat = slot && services_.seatName ? services_.seatName(*slot) : std::nullopt;
  auto* item = popupSounds_->findChild<QAction*>(name.toLower());
  if (!seat || !item || name == QLatin1String("Cancel1")) return;
  services_.systemLine((*seat + QStringLiteral(": <Chatter Sound> ") + item->text())
                           .toUtf8()
                           .toStdString());
}

}  // namespace quillax
