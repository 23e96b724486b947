#pragma once

#include <chrono>
#include <ostream>

#include "core/analog_io.h"
#include "data/acquisition_view.h"

namespace kx::host {

// The control's records after a waveform acquisition that ended at `finished`, read in
// place, with the board and the trigger settings of the run. The first conversion's
// time is taken back from the end by the scan's length, DeltaT per conversion.
data::AcquisitionView AcquisitionOf(AnalogIO& control,
                                    std::chrono::system_clock::time_point finished);

// Streams the acquisition as a CSV table to `out`; raises OutputError when a write fails,
// so that a table that did not arrive whole is never reported as good.
void StreamCsv(const data::AcquisitionView& view, std::ostream& out);

}  // namespace kx::host
