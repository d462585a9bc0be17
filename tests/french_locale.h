// Switches the process to a French locale (decimal comma, grouped
// thousands) for the duration of a test: number writers must not follow it.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>

namespace zel::testing_support {

class french_locale {
 public:
  french_locale() : previous_(std::locale()) {
    try {
      std::locale::global(std::locale("fr_FR.UTF-8"));
      std::setlocale(LC_ALL, "fr_FR.UTF-8");
      active_ = true;
    } catch (const std::runtime_error&) {
    }
  }
  ~french_locale() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, "C");
  }
  french_locale(const french_locale&) = delete;
  french_locale& operator=(const french_locale&) = delete;

  // False when the locale is not installed.
  bool active() const { return active_; }

 private:
  std::locale previous_;
  bool active_ = false;
};

}  // namespace zel::testing_support
