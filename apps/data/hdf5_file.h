#pragma once

#include "data/acquisition_view.h"
#include "data/byte_sink.h"

namespace kx::data {

// An acquisition as an HDF5 file: the dataset /acquisition/volts, float64, channels x
// samples, chunked by channel and compressed, with the run's description in attributes
// of the dataset: sample_rate (each channel's, Hz, exact), DeltaT (s), channel_keys,
// channel_names, channel_numbers, gains, units ("V"), time_units ("s"), board,
// board_type_code, wait_for_trigger, trigger_type, trigger_source, trigger_edge,
// trigger_level (V) and, where the host knows it, first_conversion (UTC, ISO 8601).
// Texts are variable-length UTF-8 strings. Throws std::runtime_error for channels of
// unequal length and for what the HDF5 library refuses.
void WriteHdf5(const AcquisitionView& view, const ByteSink& sink);

}  // namespace kx::data
