#pragma once
// The About window: the logo, the version the client reports at login, the
// year, and a link to the maker's page.
#include <QUrl>

#include <functional>

#include "shell/small_windows.h"

namespace quillax {

// The maker's web page, opened by the About window's link and logo.
inline constexpr const char* kMakerPage = "https://www.velmar.com/";

class Tabout : public TiledDialog {
 public:
  // Opens an address with the desktop's handler; empty does it for real.
  explicit Tabout(std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

  void label_urlClick();
  void Button1Click() { close(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<bool(const QUrl&)> openUrl_;
};

// The current calendar year, as the windows' year labels show it.
QString currentYear();

}  // namespace quillax
