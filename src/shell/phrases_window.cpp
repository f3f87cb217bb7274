/*
 * Lets the player edit the texts of the nine phrase buttons. The constructor lays out nine
 * labelled edits named phrase1 to phrase9. open() fills them from the phrase service and shows the
 * window. Done writes each edit back through setPhrase, saves if a saveSettings service is given,
 * and closes the window.
 */
#include "phrases_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillax {

Tphrases::Tphrases(Services services, QWidget* parent)
    : TiledDialog(QStringLiteral("Quillax - Phrase Buttons "), QStringLiteral("Phrase Buttons"),
                  {380, 380}, parent),
      services_(std::move(services)) {
  setObjectName("phrases");
  setFootButton(QStringLiteral("button_done"), QStringLiteral("Done"),
                [this] { button_doneClick(); });

  auto* grid = new QGridLayout(body());
  for (int n = 1; n <= 9; ++n) {
    grid->addWidget(new QLabel(QStringLiteral("Phrase Button %1:").arg(n), body()), n - 1, 0);
    auto* edit = new QLineEdit(body());
    edit->setObjectName(QStringLiteral("phrase%1").arg(n));
    // Each phrase is limited to 50 characters.
    edit->setMaxLength(50);
    grid->addWidget(edit, n - 1, 1);
  }
  auto* noteLabel = new QLabel(QStringLiteral("Buttons can only be used once every 2 seconds"),
                               body());
  // The note spans both columns, on the row below the ninth edit.
  grid->addWidget(noteLabel, 9, 0, 1, 2);
}

void Tphrases::open() {
  for (int n = 1; n <= 9; ++n)
    findChild<QLineEdit*>(QStringLiteral("phrase%1").arg(n))->setText(services_.phrase(n));
  show();
  raise();
}

void Tphrases::button_doneClick() {
  for (int n = 1; n <= 9; ++n)
    services_.setPhrase(n, findChild<QLineEdit*>(QStringLiteral("phrase%1").arg(n))->text());
  // saveSettings is optional. Without it, the edited phrases are handed to setPhrase but nothing
  // is saved here.
  if (services_.saveSettings) services_.saveSettings();
  close();
}

}  // namespace quillax
