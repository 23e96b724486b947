#pragma once

#include <cstdint>
#include <span>

namespace kx {

// volts[j] = raw[j] / codesPerVolt * gainAdjust + offset for the first `volts.size()`
// codes (raw holds at least as many), each operation rounded as it is written: two
// samples at a time where the processor can, with the same bits as one at a time, and a
// large block on several threads (ShareOut).
void ScaleCodes(std::span<const int16_t> raw, double codesPerVolt, double gainAdjust, double offset,
                std::span<double> volts);

}  // namespace kx
