#pragma once

#include <string>

#include "data/acquisition_view.h"

namespace kx::data {

// An acquisition as an HDF5 file: the dataset /acquisition/volts, float64, channels x
// samples, chunked by channel and compressed, with the run's description in attributes
// of the dataset: sample_rate (each channel's, Hz, exact), DeltaT (s), channel_keys,
// channel_names, channel_numbers, gains, units ("V"), time_units ("s"), board,
// board_type_code, wait_for_trigger, trigger_type, trigger_source, trigger_edge,
// trigger_level (V) and, where the host knows it, first_conversion (UTC, ISO 8601).
// Texts are variable-length UTF-8 strings.
//
// The library writes the file named `openName` itself, chunk by chunk straight from the
// records' arrays, so that memory holds no copy of the file (the one writer of user
// files hands it the name of its open temporary). Throws std::runtime_error for
// channels of unequal length and for what the HDF5 library refuses.
void WriteHdf5(const AcquisitionView& view, const std::string& openName);

}  // namespace kx::data
