#include <string>
#include <vector>

#include "core/analog_io.h"
#include "devices/device_answers.h"

namespace kx {

int32_t AnalogIO::QueryDevices() {
  const std::shared_ptr<Collection> devices = InstalledDevices();
  Driver& driver = site_.driver();
  // A repeated query meets a key it added before. The records are added only once every
  // number has answered, so the collection stays exactly as it was even when a board
  // appeared at a lower number in the meantime.
  const std::vector<DeviceAnswer> answers = AskDevices(
      [&driver](int16_t n, int32_t& code) {
        return driver.Get_DAQ_Device_Info(n, kInfoDeviceTypeCode, code);
      },
      *devices);
  for (const DeviceAnswer& a : answers) devices->Add(DescribeDevice(a), std::to_string(a.number));
  return answers.empty() ? -1 : 0;
}

}  // namespace kx
