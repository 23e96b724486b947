/*
 * Gathers a control's channels and settings into an acquisition view, and streams such a view as
 * CSV. AcquisitionOf reads the properties by name and works out when the scan began from the time
 * it finished.
 */
#include "host/acquisition_table.h"

#include <cerrno>

#include "automation/convert.h"
#include "automation/error.h"
#include "data/csv_table.h"
#include "devices/records.h"
#include "host/document.h"
#include "host/late_bound.h"
#include "host/output_check.h"

namespace kx::host {

namespace {

int16_t Setting(AnalogIO& control, std::string_view property) {
  return ToI2(Get(control, property), Locale::C());
}

// The active board's record, or nothing when no board answers to ActiveDevice.
std::shared_ptr<KestrixDAQDevice> ActiveBoard(AnalogIO& control) {
  const std::string key = ToText(Get(control, "ActiveDevice"), Locale::C());
  const Variant* record = control.InstalledDevices()->FindKey(key);
  return record ? ObjectAs<KestrixDAQDevice>(*record) : nullptr;
}

// Without an active board, `board` and `boardType` keep the defaults of RunInfo, while the trigger
// settings are still read.
data::RunInfo RunInfoOf(AnalogIO& control) {
  data::RunInfo run;
  if (const std::shared_ptr<KestrixDAQDevice> board = ActiveBoard(control)) {
    run.board = board->DevType;
    run.boardType = board->DevTypeCode;
  }
  run.trigger = {Setting(control, "WaitForTrigger"), Setting(control, "TriggerType"),
                 Setting(control, "TriggerSource"), Setting(control, "TriggerEdge"),
                 ToR8(Get(control, "TriggerLevel"), Locale::C())};
  return run;
}

}  // namespace

data::AcquisitionView AcquisitionOf(AnalogIO& control,
                                    std::chrono::system_clock::time_point finished) {
  data::AcquisitionView view = data::ViewOf(*control.Channels(), RunInfoOf(control));
  // The scan's length counts one deltaT for every conversion on every channel: 1000 rows of 4
  // channels at 0.0001 s last 0.4 s, so the first conversion is set 0.4 s before `finished`.
  const std::chrono::duration<double> scan(static_cast<double>(view.rows()) *
                                           static_cast<double>(view.channels.size()) * view.deltaT);
  view.run.firstConversion =
      finished - std::chrono::duration_cast<std::chrono::system_clock::duration>(scan);
  return view;
}

// The error number is taken right after the write that failed: a closed pipe must be
// told from a full disk.
void StreamCsv(const data::AcquisitionView& view, std::ostream& out) {
  data::WriteCsv(view, [&](std::string_view block) {
    // Cleared so that an older failure is not taken for this one; if the stream fails without
    // setting errno, EIO is reported.
    errno = 0;
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    if (!out) throw OutputError(errno != 0 ? errno : EIO);
  });
  CheckOutput(out);
}

}  // namespace kx::host
