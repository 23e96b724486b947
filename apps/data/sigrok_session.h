#pragma once

#include <string>

#include "data/acquisition_view.h"
#include "data/byte_sink.h"

namespace kx::data {

// An acquisition as a sigrok session (a zip archive that PulseView and sigrok-cli open):
// the member "version" (2), the INI member "metadata" naming each analog channel and
// the channels' sample rate in whole hertz, and per channel k (from 1) the member
// "analog-1-k-1" with its samples as little-endian float32 volts. Every channel is one
// member, the form that sigrok-cli reads back. Throws std::runtime_error for channels of
// unequal length, which that format cannot hold, and for what the zip library refuses.
void WriteSigrokSession(const AcquisitionView& view, const ByteSink& sink);

// The INI text of the member "metadata".
std::string SigrokMetadata(const AcquisitionView& view);

}  // namespace kx::data
