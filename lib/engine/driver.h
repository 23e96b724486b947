#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kx {

// The operations of the traditional board driver, with the argument types of its C
// interface. Every call returns a 16-bit status: 0 for success, anything else for a
// failure (errors and warnings alike). The first argument is the device number, except
// for the rate, demultiplexing and error-report operations. Output arguments are
// references; arrays are spans over the caller's buffers, which stay alive for as long
// as the driver may write them (a started acquisition fills its buffer in the
// background until it is cleared).
class Driver {
 public:
  virtual ~Driver() = default;

  virtual int16_t AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) = 0;
  virtual int16_t AO_VWrite(int16_t device, int16_t channel, double volts) = 0;
  virtual int16_t DAQ_Config(int16_t device, int16_t startTrigger, int16_t externalConversion) = 0;
  virtual int16_t DAQ_Start(int16_t device, int16_t channel, int16_t gain, std::span<int16_t> raw,
                            int32_t count, int16_t timebase, int16_t interval) = 0;
  virtual int16_t DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) = 0;
  virtual int16_t DAQ_Clear(int16_t device) = 0;
  virtual int16_t DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                             double offset, int32_t count, std::span<const int16_t> raw,
                             std::span<double> volts) = 0;
  virtual int16_t SCAN_Setup(int16_t device, int16_t channelCount,
                             std::span<const int16_t> channels, std::span<const int16_t> gains) = 0;
  virtual int16_t SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                             int16_t sampleTimebase, int16_t sampleInterval, int16_t scanTimebase,
                             int16_t scanInterval) = 0;
  virtual int16_t Select_Signal(int16_t device, int32_t signal, int32_t source,
                                int32_t sourceSpec) = 0;
  virtual int16_t Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                              int32_t highValue, int32_t mode, int32_t source) = 0;
  virtual int16_t WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                            std::span<const double> volts, std::span<int16_t> raw) = 0;
  virtual int16_t WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                           std::span<const int16_t> raw, int32_t count, int32_t iterations,
                           int16_t mode) = 0;
  virtual int16_t WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                                int32_t updateInterval, int16_t mode) = 0;
  virtual int16_t WFM_Group_Control(int16_t device, int16_t group, int16_t operation) = 0;
  virtual int16_t WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                            int32_t& points) = 0;
  virtual int16_t Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) = 0;

  virtual int16_t DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) = 0;
  virtual int16_t WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) = 0;
  virtual int16_t SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                             int16_t muxBoards) = 0;

  // The driver's error report: shows the user a message for a nonzero status and
  // nothing for 0. Its result means nothing.
  virtual int16_t NIDAQErrorHandler(int16_t status, std::string_view callName,
                                    int16_t reserved) = 0;
};

// The information type of Get_DAQ_Device_Info that asks for the device type code.
inline constexpr int32_t kInfoDeviceTypeCode = 15300;

}  // namespace kx
