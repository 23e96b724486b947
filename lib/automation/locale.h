#pragma once

namespace kx {

// The user's number format, as the host reports it. Only the decimal separator matters:
// numbers are written without grouping.
struct Locale {
  char decimal = '.';

  static Locale C() { return Locale{'.'}; }
  static Locale English() { return Locale{'.'}; }
  static Locale German() { return Locale{','}; }
};

}  // namespace kx
