#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/driver.h"
#include "script/scripted_failures.h"

namespace kx {

// A deterministic driver for tests and scripts. Only the boards it is told about
// answer the device-type query; every other call succeeds unless a failure has been
// scripted for it. Acquisitions complete at once: a start call fills its buffer
// before it returns, and the status queries report the end after a set number of
// polls.
class ScriptDriver : public Driver {
 public:
  // Status of a rate conversion for a rate that is not positive and finite, or whose
  // interval does not fit the interval argument.
  static constexpr int16_t kBadRateStatus = -10093;
  // Status of a demultiplexing request whose counts do not describe the buffer.
  static constexpr int16_t kBadCountStatus = -10011;
  // Status of a device-type query for a device number without a board, and of any other
  // information query (this driver knows only the type code).
  static constexpr int16_t kNoBoardStatus = -1;

  // Device `device` answers the device-type query with `typeCode`; replaces an earlier
  // board of that number.
  void board(int16_t device, int32_t typeCode);
  // Calls of `function` fail with `status` after `skip` calls that succeed, for `count`
  // calls (all that follow when not given), counted from now on; replaces an earlier rule
  // for that function. A status of 0 lets the calls go through as usual. Throws
  // std::invalid_argument for an unknown function name or a negative skip or count.
  void fail(std::string function, int16_t status, int32_t skip = 0,
            std::optional<int32_t> count = {});
  // The voltage that every single-point read returns (0 at the start).
  void reading(double volts);
  // The status queries of an acquisition or a generation report it stopped on their
  // `n`th call after its start (1 at the start). Throws std::invalid_argument for n < 1.
  void polls(int32_t n);

  int16_t AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) override;
  int16_t AO_VWrite(int16_t device, int16_t channel, double volts) override;
  int16_t DAQ_Config(int16_t device, int16_t startTrigger, int16_t externalConversion) override;
  int16_t DAQ_Start(int16_t device, int16_t channel, int16_t gain, std::span<int16_t> raw,
                    int32_t count, int16_t timebase, int16_t interval) override;
  int16_t DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) override;
  int16_t DAQ_Clear(int16_t device) override;
  int16_t DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                     double offset, int32_t count, std::span<const int16_t> raw,
                     std::span<double> volts) override;
  int16_t SCAN_Setup(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                     std::span<const int16_t> gains) override;
  int16_t SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                     int16_t sampleTimebase, int16_t sampleInterval, int16_t scanTimebase,
                     int16_t scanInterval) override;
  int16_t Select_Signal(int16_t device, int32_t signal, int32_t source,
                        int32_t sourceSpec) override;
  int16_t Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                      int32_t highValue, int32_t mode, int32_t source) override;
  int16_t WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                    std::span<const double> volts, std::span<int16_t> raw) override;
  int16_t WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                   std::span<const int16_t> raw, int32_t count, int32_t iterations,
                   int16_t mode) override;
  int16_t WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                        int32_t updateInterval, int16_t mode) override;
  int16_t WFM_Group_Control(int16_t device, int16_t group, int16_t operation) override;
  int16_t WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                    int32_t& points) override;
  int16_t Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) override;

  int16_t DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) override;
  int16_t WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) override;
  int16_t SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                     int16_t muxBoards) override;

  int16_t NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t reserved) override;

 private:
  // One acquisition or generation as its status query sees it.
  struct Run {
    int32_t count = 0;       // samples or points of the run
    int32_t iterations = 0;  // repeats loaded for a generation
    int32_t polls = 0;       // status queries so far
  };
  // Counts one status query of `run`: whether it reports the run stopped, and how many
  // samples or points it reports done.
  bool Poll(Run& run, int32_t& done) const;

  std::map<int16_t, int32_t> boards_;
  ScriptedFailures failures_;
  double reading_ = 0.0;
  int32_t polls_ = 1;
  Run acquisition_;
  Run generation_;
  Run loaded_;  // what the last waveform load holds, copied into a generation at its start
};

}  // namespace kx
