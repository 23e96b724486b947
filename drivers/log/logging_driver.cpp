#include "log/logging_driver.h"

#include <utility>

namespace kx {

LoggingDriver::LoggingDriver(Driver& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {}

int16_t LoggingDriver::Record(std::string_view function, std::initializer_list<LogArg> args,
                              int16_t status) {
  sink_(FormatDriverCall(function, args, status));
  return status;
}

int16_t LoggingDriver::AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) {
  return Record("AI_VRead", {device, channel, gain}, inner_.AI_VRead(device, channel, gain, volts));
}

int16_t LoggingDriver::AO_VWrite(int16_t device, int16_t channel, double volts) {
  return Record("AO_VWrite", {device, channel, volts}, inner_.AO_VWrite(device, channel, volts));
}

int16_t LoggingDriver::DAQ_Config(int16_t device, int16_t startTrigger,
                                  int16_t externalConversion) {
  return Record("DAQ_Config", {device, startTrigger, externalConversion},
                inner_.DAQ_Config(device, startTrigger, externalConversion));
}

int16_t LoggingDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain,
                                 std::span<int16_t> raw, int32_t count, int16_t timebase,
                                 int16_t interval) {
  return Record("DAQ_Start",
                {device, channel, gain, LogArg::Values(raw.size()), count, timebase, interval},
                inner_.DAQ_Start(device, channel, gain, raw, count, timebase, interval));
}

int16_t LoggingDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  return Record("DAQ_Check", {device}, inner_.DAQ_Check(device, stopped, retrieved));
}

int16_t LoggingDriver::DAQ_Clear(int16_t device) {
  return Record("DAQ_Clear", {device}, inner_.DAQ_Clear(device));
}

int16_t LoggingDriver::DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                                  double offset, int32_t count, std::span<const int16_t> raw,
                                  std::span<double> volts) {
  return Record("DAQ_VScale",
                {device, channel, gain, gainAdjust, offset, count, LogArg::Values(raw.size()),
                 LogArg::Values(volts.size())},
                inner_.DAQ_VScale(device, channel, gain, gainAdjust, offset, count, raw, volts));
}

int16_t LoggingDriver::SCAN_Setup(int16_t device, int16_t channelCount,
                                  std::span<const int16_t> channels,
                                  std::span<const int16_t> gains) {
  return Record("SCAN_Setup", {device, channelCount, LogArg::List(channels), LogArg::List(gains)},
                inner_.SCAN_Setup(device, channelCount, channels, gains));
}

int16_t LoggingDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                                  int16_t sampleTimebase, int16_t sampleInterval,
                                  int16_t scanTimebase, int16_t scanInterval) {
  return Record("SCAN_Start",
                {device, LogArg::Values(raw.size()), totalCount, sampleTimebase, sampleInterval,
                 scanTimebase, scanInterval},
                inner_.SCAN_Start(device, raw, totalCount, sampleTimebase, sampleInterval,
                                  scanTimebase, scanInterval));
}

int16_t LoggingDriver::Select_Signal(int16_t device, int32_t signal, int32_t source,
                                     int32_t sourceSpec) {
  return Record("Select_Signal", {device, signal, source, sourceSpec},
                inner_.Select_Signal(device, signal, source, sourceSpec));
}

int16_t LoggingDriver::Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                                   int32_t highValue, int32_t mode,
                                                   int32_t source) {
  return Record(
      "Configure_HW_Analog_Trigger", {device, onOff, lowValue, highValue, mode, source},
      inner_.Configure_HW_Analog_Trigger(device, onOff, lowValue, highValue, mode, source));
}

int16_t LoggingDriver::WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                                 std::span<const double> volts, std::span<int16_t> raw) {
  return Record(
      "WFM_Scale",
      {device, channel, count, gain, LogArg::Values(volts.size()), LogArg::Values(raw.size())},
      inner_.WFM_Scale(device, channel, count, gain, volts, raw));
}

int16_t LoggingDriver::WFM_Load(int16_t device, int16_t channelCount,
                                std::span<const int16_t> channels, std::span<const int16_t> raw,
                                int32_t count, int32_t iterations, int16_t mode) {
  return Record("WFM_Load",
                {device, channelCount, LogArg::List(channels), LogArg::Values(raw.size()), count,
                 iterations, mode},
                inner_.WFM_Load(device, channelCount, channels, raw, count, iterations, mode));
}

int16_t LoggingDriver::WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                                     int32_t updateInterval, int16_t mode) {
  return Record("WFM_ClockRate", {device, group, clock, timebase, updateInterval, mode},
                inner_.WFM_ClockRate(device, group, clock, timebase, updateInterval, mode));
}

int16_t LoggingDriver::WFM_Group_Control(int16_t device, int16_t group, int16_t operation) {
  return Record("WFM_Group_Control", {device, group, operation},
                inner_.WFM_Group_Control(device, group, operation));
}

int16_t LoggingDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped,
                                 int32_t& iterations, int32_t& points) {
  return Record("WFM_Check", {device, channel},
                inner_.WFM_Check(device, channel, stopped, iterations, points));
}

int16_t LoggingDriver::Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) {
  return Record("Get_DAQ_Device_Info", {device, infoType},
                inner_.Get_DAQ_Device_Info(device, infoType, value));
}

int16_t LoggingDriver::DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) {
  return Record("DAQ_Rate", {rate, units}, inner_.DAQ_Rate(rate, units, timebase, interval));
}

int16_t LoggingDriver::WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) {
  return Record("WFM_Rate", {rate, units}, inner_.WFM_Rate(rate, units, timebase, interval));
}

int16_t LoggingDriver::SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                                  int16_t muxBoards) {
  return Record("SCAN_Demux", {LogArg::Values(raw.size()), totalCount, channelCount, muxBoards},
                inner_.SCAN_Demux(raw, totalCount, channelCount, muxBoards));
}

int16_t LoggingDriver::NIDAQErrorHandler(int16_t status, std::string_view callName,
                                         int16_t reserved) {
  // The handler's result means nothing, so the log shows it as 0 whatever it was; the
  // caller still gets what the driver returned.
  const int16_t result = inner_.NIDAQErrorHandler(status, callName, reserved);
  sink_(FormatDriverCall("NIDAQErrorHandler", {status, callName, reserved}, 0));
  return result;
}

}  // namespace kx
