#include "script/script_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "board/demultiplex.h"
#include "board/scale_codes.h"
#include "board/shared_work.h"
#include "driver_interface/timebases.h"

namespace kx {

namespace {

// Timebase code and interval of the rate conversions: a 100 us timebase and the
// interval that comes closest to the rate, never below the hardware's minimum of 2.
constexpr int16_t kRateTimebase = 3;
// At 100 us a tick this is 10000 ticks per second.
constexpr double kRateTicksPerSecond = 1e9 / static_cast<double>(*TimebasePeriodNs(kRateTimebase));

// Raw codes per volt, both ways.
constexpr double kCodesPerVolt = 1000.0;

// The interval for `rate`, or nothing when the rate is not positive and finite or the
// interval would exceed `largest`.
std::optional<double> IntervalFor(double rate, double largest) {
  if (!std::isfinite(rate) || rate <= 0.0) return std::nullopt;
  // A rate of 3000 gives 3.33 ticks, rounded to 3; a rate of 8000 gives 1.25, rounded to 1 and
  // then raised to the minimum of 2.
  const double interval =
      std::max(static_cast<double>(kMinimumInterval), std::round(kRateTicksPerSecond / rate));
  // A tiny rate can make the quotient infinite, which is rejected here too, so callers can cast
  // the result to their integer type. A rate of 0.3 gives 33333, too large for DAQ_Rate's limit of
  // 32767 but accepted by WFM_Rate.
  if (!(interval <= largest)) return std::nullopt;
  return interval;
}

// The number of elements of a buffer of `size` that a call about `count` may touch.
size_t Reach(int32_t count, size_t size) {
  return count <= 0 ? 0 : std::min(static_cast<size_t>(count), size);
}

// A start call's samples: element j holds j modulo 32768. The first period is counted
// out, and the rest are copies of it.
// Whole periods at a time, a large buffer on several threads (ShareOut): each piece writes
// its first period and copies it on.
void FillRamp(std::span<int16_t> raw, int32_t count) {
  static constexpr size_t kPeriod = 32768;
  ShareOut(Reach(count, raw.size()), kPeriod, kPeriod * 8, [raw](size_t begin, size_t end) {
    const size_t first = std::min(end, begin + kPeriod);
    for (size_t j = begin; j < first; ++j) raw[j] = static_cast<int16_t>(j - begin);
    for (size_t done = first; done < end; done += kPeriod)
      std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(begin), std::min(kPeriod, end - done),
                  raw.begin() + static_cast<std::ptrdiff_t>(done));
  });
}

// Volts to raw codes, rounded half away from zero and held to the 16-bit range; a value
// that is not a number gives 0.
int16_t ToCode(double volts) {
  const double code = std::round(volts * kCodesPerVolt);
  // Tested before the clamp, which would pass NaN on to a cast with undefined behaviour. A value
  // of 40 V gives 40000 and is held to 32767.
  if (std::isnan(code)) return 0;
  return static_cast<int16_t>(std::clamp(code, -32768.0, 32767.0));
}

}  // namespace

void ScriptDriver::board(int16_t device, int32_t typeCode) { boards_[device] = typeCode; }

void ScriptDriver::fail(std::string function, int16_t status, int32_t skip,
                        std::optional<int32_t> count) {
  failures_.Set(function, status, skip, count);
}

void ScriptDriver::reading(double volts) { reading_ = volts; }

void ScriptDriver::polls(int32_t n) {
  if (n < 1) throw std::invalid_argument("the number of polls must be at least 1");
  polls_ = n;
}

bool ScriptDriver::Poll(Run& run, int32_t& done) const {
  // Counting stops at polls_, so queries after the end keep giving the same answer and the counter
  // cannot overflow.
  if (run.polls < polls_) ++run.polls;
  const bool stopped = run.polls >= polls_;
  // With count 1000 and polls_ 3, successive queries report 333, 666 and 1000. The product is
  // taken in 64 bits because it can exceed the 32-bit range.
  done = static_cast<int32_t>(int64_t{run.count} * run.polls / polls_);
  return stopped;
}

int16_t ScriptDriver::AI_VRead(int16_t, int16_t, int16_t, double& volts) {
  if (int16_t status = failures_.Next("AI_VRead")) return status;
  volts = reading_;
  return 0;
}

int16_t ScriptDriver::AO_VWrite(int16_t, int16_t, double) { return failures_.Next("AO_VWrite"); }

int16_t ScriptDriver::DAQ_Config(int16_t, int16_t, int16_t) { return failures_.Next("DAQ_Config"); }

int16_t ScriptDriver::DAQ_Start(int16_t, int16_t, int16_t, std::span<int16_t> raw, int32_t count,
                                int16_t, int16_t) {
  if (int16_t status = failures_.Next("DAQ_Start")) return status;
  if (ringNext_ && !RingFits(count, 1)) return kBadCountStatus;
  FillRamp(raw, count);
  acquisition_ = Run{std::max(count, 0)};
  startRing(count);
  return 0;
}

int16_t ScriptDriver::DAQ_Check(int16_t, int16_t& stopped, int32_t& retrieved) {
  if (int16_t status = failures_.Next("DAQ_Check")) return status;
  if (ring_.running) return RingProgress(stopped, retrieved);
  stopped = Poll(acquisition_, retrieved) ? 1 : 0;
  return 0;
}

int16_t ScriptDriver::DAQ_Clear(int16_t) {
  if (int16_t status = failures_.Next("DAQ_Clear")) return status;
  ring_ = Ring{};
  ringNext_ = false;
  return 0;
}

int16_t ScriptDriver::DAQ_VScale(int16_t, int16_t, int16_t, double, double, int32_t count,
                                 std::span<const int16_t> raw, std::span<double> volts) {
  if (int16_t status = failures_.Next("DAQ_VScale")) return status;
  // Limited by the shorter of the two spans, so ScaleCodes finds a raw code for each volt it
  // writes. The caller's gain and offset arguments are ignored: code 1500 gives 1.5 V.
  const size_t n = Reach(count, std::min(raw.size(), volts.size()));
  ScaleCodes(raw, kCodesPerVolt, 1.0, 0.0, volts.first(n));
  return 0;
}

int16_t ScriptDriver::SCAN_Setup(int16_t, int16_t channelCount, std::span<const int16_t>,
                                 std::span<const int16_t>) {
  if (int16_t status = failures_.Next("SCAN_Setup")) return status;
  scanChannels_ = std::max<int16_t>(channelCount, 1);
  return 0;
}

int16_t ScriptDriver::SCAN_Start(int16_t, std::span<int16_t> raw, int32_t totalCount, int16_t,
                                 int16_t, int16_t, int16_t) {
  if (int16_t status = failures_.Next("SCAN_Start")) return status;
  if (ringNext_ && !RingFits(totalCount, scanChannels_)) return kBadCountStatus;
  FillRamp(raw, totalCount);
  acquisition_ = Run{std::max(totalCount, 0)};
  startRing(totalCount);
  return 0;
}

int16_t ScriptDriver::Select_Signal(int16_t, int32_t, int32_t, int32_t) {
  return failures_.Next("Select_Signal");
}

int16_t ScriptDriver::Configure_HW_Analog_Trigger(int16_t, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t) {
  return failures_.Next("Configure_HW_Analog_Trigger");
}

int16_t ScriptDriver::WFM_Scale(int16_t, int16_t, int32_t count, double,
                                std::span<const double> volts, std::span<int16_t> raw) {
  if (int16_t status = failures_.Next("WFM_Scale")) return status;
  const size_t n = Reach(count, std::min(raw.size(), volts.size()));
  for (size_t j = 0; j < n; ++j) raw[j] = ToCode(volts[j]);
  return 0;
}

int16_t ScriptDriver::WFM_Load(int16_t, int16_t, std::span<const int16_t>, std::span<const int16_t>,
                               int32_t count, int32_t iterations, int16_t) {
  if (int16_t status = failures_.Next("WFM_Load")) return status;
  // Replaces only the loaded waveform; a generation already started keeps its own copy.
  loaded_ = Run{std::max(count, 0), iterations};
  return 0;
}

int16_t ScriptDriver::WFM_ClockRate(int16_t, int16_t, int16_t, int16_t, int32_t, int16_t) {
  return failures_.Next("WFM_ClockRate");
}

int16_t ScriptDriver::WFM_Group_Control(int16_t, int16_t, int16_t operation) {
  if (int16_t status = failures_.Next("WFM_Group_Control")) return status;
  // Poll is not called on loaded_, so the copy begins with zero polls and one load can be started
  // again and again. Other operation codes change nothing.
  if (operation == 1) generation_ = loaded_;
  return 0;
}

int16_t ScriptDriver::WFM_Check(int16_t, int16_t, int16_t& stopped, int32_t& iterations,
                                int32_t& points) {
  if (int16_t status = failures_.Next("WFM_Check")) return status;
  const bool done = Poll(generation_, points);
  stopped = done ? 1 : 0;
  // The iterations stay at 0 until the run stops and then jump to the loaded number, while the
  // points advance with the polls.
  iterations = done ? generation_.iterations : 0;
  return 0;
}

int16_t ScriptDriver::Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) {
  if (int16_t status = failures_.Next("Get_DAQ_Device_Info")) return status;
  auto it = boards_.find(device);
  if (it == boards_.end() || infoType != kInfoDeviceTypeCode) return kNoBoardStatus;
  value = it->second;
  return 0;
}

int16_t ScriptDriver::DAQ_Rate(double rate, int16_t, int16_t& timebase, int16_t& interval) {
  if (int16_t status = failures_.Next("DAQ_Rate")) return status;
  auto ticks = IntervalFor(rate, std::numeric_limits<int16_t>::max());
  if (!ticks) return kBadRateStatus;
  timebase = kRateTimebase;
  interval = static_cast<int16_t>(*ticks);
  return 0;
}

int16_t ScriptDriver::WFM_Rate(double rate, int16_t, int16_t& timebase, int32_t& interval) {
  if (int16_t status = failures_.Next("WFM_Rate")) return status;
  auto ticks = IntervalFor(rate, std::numeric_limits<int32_t>::max());
  if (!ticks) return kBadRateStatus;
  timebase = kRateTimebase;
  interval = static_cast<int32_t>(*ticks);
  return 0;
}

int16_t ScriptDriver::SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                                 int16_t) {
  if (int16_t status = failures_.Next("SCAN_Demux")) return status;
  // The channel count is tested before the remainder, which would otherwise divide by zero, and
  // the sign before the cast to size_t. A buffer longer than totalCount is accepted, and its tail
  // stays as it was.
  if (channelCount < 1 || totalCount < 0 || static_cast<size_t>(totalCount) > raw.size() ||
      totalCount % channelCount != 0) {
    return kBadCountStatus;
  }
  // Two channels in six samples, a0 b0 a1 b1 a2 b2, become a0 a1 a2 b0 b1 b2.
  Demultiplex(raw.first(static_cast<size_t>(totalCount)), static_cast<size_t>(channelCount));
  return 0;
}

int16_t ScriptDriver::NIDAQErrorHandler(int16_t, std::string_view, int16_t) {
  return failures_.Next("NIDAQErrorHandler");
}

}  // namespace kx
