#include "sim/sim_driver.h"

#include <cmath>
#include <iostream>

#include "board/status_codes.h"
#include "devices/catalog.h"
#include "sim/fault_check.h"

namespace kx::sim {

SimDriver::ReportSink SimDriver::StandardError() {
  return [](std::string_view message) { std::cerr << message << std::endl; };
}

SimDriver::SimDriver(const SimConfig& config, ReportSink report, const SimClock* clock)
    : config_(config),
      report_(std::move(report)),
      clock_(clock ? *clock : steady_),
      origin_(clock_.now()),
      faults_(config_.faults) {
  for (const BoardConfig& b : config_.boards) {
    const CatalogRow* row = FindCatalogRow(b.typeCode);
    // A type code outside the catalog gets kDefaultProfile rather than an error, and a device
    // number listed twice keeps the later board.
    boards_[b.device] = std::make_unique<SimBoard>(b, row ? row->caps : kDefaultProfile);
  }
}

// Every acquisition's thread stops before its board and buffer go.
SimDriver::~SimDriver() {
  for (auto& [device, b] : boards_) endAcquisition(*b);
}

SimBoard* SimDriver::board(int16_t device) {
  const auto it = boards_.find(device);
  return it == boards_.end() ? nullptr : it->second.get();
}

Nanos SimDriver::now() const {
  return config_.clock == ClockMode::VirtualTime ? virtualNow_ : clock_.now() - origin_;
}

// Virtual time stops at kEndOfBoardTime rather than run past what its count holds: a
// configuration may ask for billions of slow samples per check.
void SimDriver::advance(int64_t samples, Nanos period) {
  if (config_.clock != ClockMode::VirtualTime) return;
  Nanos step = 0;
  // Comparing the step with the room left, not the sum with the end, keeps the test itself from
  // overflowing.
  if (__builtin_mul_overflow(samples, period, &step) || step > kEndOfBoardTime - virtualNow_) {
    virtualNow_ = kEndOfBoardTime;
  } else {
    virtualNow_ += step;
  }
}

int16_t SimDriver::AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (!b->hasInput(channel)) return board::status::kBadChannel;
  if (!b->allowsGain(gain)) return board::status::kBadGain;
  const Quantiser q(b->caps.inputResolution, gain);
  volts = q.volts(q.code(b->signals.input(channel, now())));
  return 0;
}

int16_t SimDriver::AO_VWrite(int16_t device, int16_t channel, double volts) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (!b->hasOutput(channel)) return board::status::kBadChannel;
  if (!(std::abs(volts) <= 10.0)) return board::status::kBadVoltage;
  if (b->loaded.startedAt) {
    for (int16_t c : b->loaded.channels)
      if (c == channel) return board::status::kRunning;
  }
  const Quantiser q = b->outputQuantiser();
  b->outputs.setLevel(channel, now(), q.volts(q.code(volts)));
  return 0;
}

int16_t SimDriver::Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (infoType != kInfoDeviceTypeCode) return board::status::kBadInfoType;
  value = b->typeCode;
  return 0;
}

int16_t SimDriver::NIDAQErrorHandler(int16_t code, std::string_view callName, int16_t) {
  KX_SIM_FAULT();
  if (code != 0) report_(board::FormatErrorReport(code, callName, board::StatusMessage(code)));
  return 0;
}

}  // namespace kx::sim
