#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "driver_interface/driver_operations.h"

namespace kx {

// The operations of the traditional board driver, with the argument types of its C
// interface, declared from the one list of them in driver_operations.h:
//
//   AI_VRead(device, channel, gain, out volts)
//   AO_VWrite(device, channel, volts)
//   DAQ_Config(device, startTrigger, externalConversion)
//   DAQ_Start(device, channel, gain, raw[], count, timebase, interval)
//   DAQ_Check(device, out stopped, out retrieved)
//   DAQ_Clear(device)
//   DAQ_VScale(device, channel, gain, gainAdjust, offset, count, raw[], volts[])
//   SCAN_Setup(device, channelCount, channels[], gains[])
//   SCAN_Start(device, raw[], totalCount, sampleTimebase, sampleInterval, scanTimebase,
//              scanInterval)
//   Select_Signal(device, signal, source, sourceSpec)
//   Configure_HW_Analog_Trigger(device, onOff, lowValue, highValue, mode, source)
//   WFM_Scale(device, channel, count, gain, volts[], raw[])
//   WFM_Load(device, channelCount, channels[], raw[], count, iterations, mode)
//   WFM_ClockRate(device, group, clock, timebase, updateInterval, mode)
//   WFM_Group_Control(device, group, operation)
//   WFM_Check(device, channel, out stopped, out iterations, out points)
//   Get_DAQ_Device_Info(device, infoType, out value)
//   DAQ_Rate(rate, units, out timebase, out interval)          (interval 16-bit)
//   WFM_Rate(rate, units, out timebase, out interval)          (interval 32-bit)
//   SCAN_Demux(raw[], totalCount, channelCount, muxBoards)
//   NIDAQErrorHandler(status, callName, reserved)
//
// and the double-buffered acquisition of continuous recording (docs/double-buffering.md):
//
//   DAQ_Ring_Config(device, onOff)                      the next start fills a ring
//   DAQ_Ring_Check(device, out ready, out stopped)      is the next half full?
//   DAQ_Ring_Transfer(device, raw[], count, out points, out stopped)   copy it out
//
// Every call returns a 16-bit status: 0 for success, anything else for a failure
// (errors and warnings alike). Output arguments are references; arrays are spans over
// the caller's buffers. The error report shows the user a message for a nonzero status
// and nothing for 0; its result means nothing.
//
// Threads. Every call into a driver comes from the host's user-interface thread. A
// driver may run threads of its own (a board, real or simulated, fills an acquisition's
// buffer in the background while the caller polls DAQ_Check), under three rules:
// - the raw buffer given to DAQ_Start or SCAN_Start is written only between that start
//   and the DAQ_Clear of the device, and the caller keeps it alive until DAQ_Clear has
//   returned; a waveform buffer given to WFM_Load may be read until the group is ended
//   (WFM_Group_Control with operation 0), and the caller keeps it alive until then;
// - DAQ_Clear returns only once the driver's own threads have stopped writing the
//   buffer, so the caller may free it right after;
// - a driver never calls back into its caller, from any thread: the caller learns of
//   progress only by polling.
class Driver {
 public:
  virtual ~Driver() = default;

#define KX_DRIVER_DECLARE_PURE(name, ...) virtual int16_t name KX_DRIVER_PARAMS(__VA_ARGS__) = 0;
  KX_DRIVER_OPERATIONS(KX_DRIVER_DECLARE_PURE)
#undef KX_DRIVER_DECLARE_PURE
};

// The information type of Get_DAQ_Device_Info that asks for the device type code.
inline constexpr int32_t kInfoDeviceTypeCode = 15300;

// The status of DAQ_Ring_Check and DAQ_Ring_Transfer once the board has come round to a
// half of the ring that was not copied out: the acquisition has stopped and lost samples.
// Every backend answers an overrun with this one number, so that a recorder can tell it
// from any other failure whichever board it records from.
inline constexpr int16_t kRingOverrunStatus = -10419;

}  // namespace kx
