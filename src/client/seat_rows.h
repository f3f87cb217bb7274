#pragma once
// The four seat rows of the board: name, running total, latest gain and the
// watching marker of each seat. The controls carry their numbered names
// (label_playername3, image_eyes3, ...) and are found by building the name.
#include <QLabel>
#include <QWidget>

namespace quillax {

class SeatRows : public QWidget {
 public:
  static constexpr int kSeats = 4;
  static constexpr int kRowHeight = 30;
  static inline const QString kWaiting = QStringLiteral("<Waiting>");

  explicit SeatRows(QWidget* parent = nullptr);

  // A control of seat 1..4 by its prefix ("label_playername"); throws
  // std::out_of_range for a seat row that does not exist.
  QLabel* control(const char* prefix, int seat) const;
  QLabel* nameLabel(int seat) const { return control("label_playername", seat); }

  // The default computer player's name of a seat ("" for seat 1).
  static QString defaultName(int seat);

 protected:
  // A light card with a faint line between the rows, so empty seats read as
  // places at the table.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillax
