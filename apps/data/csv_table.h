#pragma once

#include "data/acquisition_view.h"
#include "data/byte_sink.h"

namespace kx::data {

// An acquisition as a CSV table, streamed to `sink` in blocks: the header "time" and
// the channels' names, then one row per sample of the scan, each row's time that of its
// scan's first conversion, in seconds. Numbers as the tables write them (NumberToText:
// shortest form, up to 15 significant digits, a point). A shorter channel leaves its
// later fields empty.
void WriteCsv(const AcquisitionView& view, const ByteSink& sink);

}  // namespace kx::data
