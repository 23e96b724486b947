#include "workbench/host/workbench_site.h"

#include <QDate>
#include <QLocale>

#include "workbench/host/error_box_driver.h"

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
  if (judge_ && generation_ == ui_.boardGeneration()) return;
  reporting_.reset();
  judge_ = std::make_unique<host::RunJudge>([this]() -> Driver& { return ui_.board(); });
  reporting_ = std::make_unique<ErrorBoxDriver>(judge_->driver(), ui_);
  generation_ = ui_.boardGeneration();
}

Driver& WorkbenchSite::driver() {
  attach();
  return *reporting_;
}

host::WatchedDriver& WorkbenchSite::watched() {
  attach();
  return judge_->driver();
}

const std::optional<host::RunVerdict>& WorkbenchSite::verdict() const { return verdict_; }

void WorkbenchSite::operationStarted() {
  attach();
  judge_->started();
  if (started_) started_();
}

// A run's verdict outlives a new board's judge: it is kept here.
void WorkbenchSite::operationEnded(const std::optional<Variant>& result,
                                   const std::optional<std::string>& status) {
  judge_->ended(result, status);
  verdict_ = judge_->last();
  if (judged_) judged_();
}

Date WorkbenchSite::today() const {
  const QDate d = QDate::currentDate();
  return Date{d.year(), d.month(), d.day()};
}

}  // namespace kx::wb
