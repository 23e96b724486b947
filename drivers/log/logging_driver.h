#pragma once

#include <functional>
#include <string>

#include "engine/driver.h"
#include "log/log_line.h"

namespace kx {

// Passes every call on to another driver and records it, with the status that driver
// returned, as one log line (FormatDriverCall). Output arguments are not recorded; the
// error report's result, which means nothing, is recorded as 0.
class LoggingDriver : public Driver {
 public:
  using Sink = std::function<void(std::string)>;

  // Both `inner` and whatever `sink` refers to must outlive this driver.
  LoggingDriver(Driver& inner, Sink sink);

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
  // Records one call and hands its status back.
  int16_t Record(std::string_view function, std::initializer_list<LogArg> args, int16_t status);

  Driver& inner_;
  Sink sink_;
};

}  // namespace kx
