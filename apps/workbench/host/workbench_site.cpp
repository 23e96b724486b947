#include "host/workbench_site.h"

#include <QDate>
#include <QLocale>

namespace kx::wb {

namespace {

// Only the decimal separator of the user's number format matters to the control.
Locale SystemLocale() {
  const QString point = QLocale::system().decimalPoint();
  return Locale{
      point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.'};
}

}  // namespace

WorkbenchSite::WorkbenchSite(UiServices& ui, Changed changed)
    : ui_(ui), changed_(std::move(changed)), locale_(SystemLocale()) {}

Date WorkbenchSite::today() const {
  const QDate d = QDate::currentDate();
  return Date{d.year(), d.month(), d.day()};
}

}  // namespace kx::wb
