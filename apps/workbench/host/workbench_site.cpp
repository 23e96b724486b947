#include "host/workbench_site.h"

#include <QDate>
#include <QLocale>

#include "host/error_box_driver.h"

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

WorkbenchSite::~WorkbenchSite() = default;

void WorkbenchSite::attach() {
  if (watched_ && generation_ == ui_.boardGeneration()) return;
  reporting_.reset();
  watched_ = std::make_unique<host::WatchedDriver>(ui_.board());
  reporting_ = std::make_unique<ErrorBoxDriver>(*watched_, ui_);
  generation_ = ui_.boardGeneration();
}

Driver& WorkbenchSite::driver() {
  attach();
  return *reporting_;
}

host::WatchedDriver& WorkbenchSite::watched() {
  attach();
  return *watched_;
}

void WorkbenchSite::yield() {
  if (!ui_.running(*this) && started_) started_();
  yielded_ = true;
  ui_.yield(*this);
}

Date WorkbenchSite::today() const {
  const QDate d = QDate::currentDate();
  return Date{d.year(), d.month(), d.day()};
}

}  // namespace kx::wb
