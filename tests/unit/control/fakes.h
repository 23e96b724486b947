#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/collection.h"
#include "automation/locale.h"
#include "core/analog_io.h"
#include "core/site.h"
#include "devices/records.h"
#include "engine/driver.h"
#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::test {

// A driver that knows the boards of a map (device number -> type code) and accepts every
// other call with status 0. Each call is logged as "Name(arg,arg,...)"; arrays are logged
// by their size.
class FakeDriver : public Driver {
 public:
  std::map<int16_t, int32_t> boards;
  // Status of Get_DAQ_Device_Info for a device; a board listed here still writes its code.
  // Devices in neither map answer with absentStatus and write nothing.
  std::map<int16_t, int16_t> infoStatus;
  int16_t absentStatus = -1;
  std::vector<std::string> calls;

  int16_t AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) override {
    log("AI_VRead", device, channel, gain);
    volts = 0.0;
    return 0;
  }
  int16_t AO_VWrite(int16_t device, int16_t channel, double volts) override {
    return log("AO_VWrite", device, channel, volts);
  }
  int16_t DAQ_Config(int16_t device, int16_t startTrigger, int16_t externalConversion) override {
    return log("DAQ_Config", device, startTrigger, externalConversion);
  }
  int16_t DAQ_Start(int16_t device, int16_t channel, int16_t gain, std::span<int16_t> raw,
                    int32_t count, int16_t timebase, int16_t interval) override {
    return log("DAQ_Start", device, channel, gain, raw.size(), count, timebase, interval);
  }
  int16_t DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) override {
    stopped = 1;  // every acquisition is complete at the first poll
    retrieved = 0;
    return log("DAQ_Check", device);
  }
  int16_t DAQ_Clear(int16_t device) override { return log("DAQ_Clear", device); }
  int16_t DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                     double offset, int32_t count, std::span<const int16_t> raw,
                     std::span<double> volts) override {
    return log("DAQ_VScale", device, channel, gain, gainAdjust, offset, count, raw.size(),
               volts.size());
  }
  int16_t SCAN_Setup(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                     std::span<const int16_t> gains) override {
    return log("SCAN_Setup", device, channelCount, channels.size(), gains.size());
  }
  int16_t SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                     int16_t sampleTimebase, int16_t sampleInterval, int16_t scanTimebase,
                     int16_t scanInterval) override {
    return log("SCAN_Start", device, raw.size(), totalCount, sampleTimebase, sampleInterval,
               scanTimebase, scanInterval);
  }
  int16_t Select_Signal(int16_t device, int32_t signal, int32_t source,
                        int32_t sourceSpec) override {
    return log("Select_Signal", device, signal, source, sourceSpec);
  }
  int16_t Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                      int32_t highValue, int32_t mode, int32_t source) override {
    return log("Configure_HW_Analog_Trigger", device, onOff, lowValue, highValue, mode, source);
  }
  int16_t WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                    std::span<const double> volts, std::span<int16_t> raw) override {
    return log("WFM_Scale", device, channel, count, gain, volts.size(), raw.size());
  }
  int16_t WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                   std::span<const int16_t> raw, int32_t count, int32_t iterations,
                   int16_t mode) override {
    return log("WFM_Load", device, channelCount, channels.size(), raw.size(), count, iterations,
               mode);
  }
  int16_t WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                        int32_t updateInterval, int16_t mode) override {
    return log("WFM_ClockRate", device, group, clock, timebase, updateInterval, mode);
  }
  int16_t WFM_Group_Control(int16_t device, int16_t group, int16_t operation) override {
    return log("WFM_Group_Control", device, group, operation);
  }
  int16_t WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                    int32_t& points) override {
    stopped = 1;  // every generation is complete at the first poll
    iterations = 0;
    points = 0;
    return log("WFM_Check", device, channel);
  }
  int16_t Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) override {
    log("Get_DAQ_Device_Info", device, infoType);
    const auto board = boards.find(device);
    const bool known = board != boards.end() && infoType == kInfoDeviceTypeCode;
    if (known) value = board->second;
    if (const auto s = infoStatus.find(device); s != infoStatus.end()) return s->second;
    return known ? 0 : absentStatus;
  }
  int16_t DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) override {
    timebase = 1;
    interval = 1;
    return log("DAQ_Rate", rate, units);
  }
  int16_t WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) override {
    timebase = 1;
    interval = 1;
    return log("WFM_Rate", rate, units);
  }
  int16_t SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                     int16_t muxBoards) override {
    return log("SCAN_Demux", raw.size(), totalCount, channelCount, muxBoards);
  }
  int16_t NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t reserved) override {
    return log("NIDAQErrorHandler", status, callName, reserved);
  }

 private:
  template <class... Args>
  int16_t log(std::string_view name, const Args&... args) {
    std::ostringstream out;
    out << name << '(';
    const char* separator = "";
    ((out << separator << args, separator = ","), ...);
    out << ')';
    calls.push_back(out.str());
    return 0;
  }
};

// Shows a dialog by hiding it again at once, as if the user had closed it.
class FakeModalRunner : public tk::ModalRunner {
 public:
  int shown = 0;
  void runModal(tk::Form& dialog) override {
    ++shown;
    dialog.setVisible(false);
  }
};

// Virtual time: it moves only when a test moves it.
class FakeClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds time{0};
  std::chrono::nanoseconds now() const override { return time; }
};

// A host that records the properties it is told about. Each yield advances its clock by
// one millisecond and then runs what the test put in onYield, which may re-enter the
// control as a host's input would.
class FakeSite : public Site {
 public:
  FakeDriver fakeDriver;
  Locale userLocale = Locale::English();
  Date date{2024, 5, 17};
  FakeClock virtualClock;
  std::vector<std::string> changed;
  FakeModalRunner runner;
  std::function<void()> onYield;
  int yields = 0;

  Driver& driver() override { return fakeDriver; }
  void propertyChanged(std::string_view name) override { changed.emplace_back(name); }
  const Locale& locale() const override { return userLocale; }
  Date today() const override { return date; }
  const MonotonicClock& clock() const override { return virtualClock; }
  void yield() override {
    ++yields;
    virtualClock.time += std::chrono::milliseconds(1);
    if (onYield) onYield();
  }
  tk::ModalRunner& modal() override { return runner; }
};

// A control on a host with one board, device 1 of the given type, found at creation.
struct OneBoardControl {
  explicit OneBoardControl(int32_t typeCode) {
    site.fakeDriver.boards = {{1, typeCode}};
    control = AnalogIO::Create(site);
    board = ObjectAs<KestrixDAQDevice>(*control->InstalledDevices()->FindKey("1"));
  }
  FakeSite site;
  std::shared_ptr<AnalogIO> control;
  std::shared_ptr<KestrixDAQDevice> board;
};

}  // namespace kx::test
