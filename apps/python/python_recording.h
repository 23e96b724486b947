#pragma once

#include <cstdint>
#include <optional>

#include "engine/recorder.h"

namespace kx::python {

// The end of a recording as Python gives it: a duration in seconds or samples per
// channel, exactly one of them; ValueError otherwise.
RecordingPlan PlanOf(std::optional<double> seconds, std::optional<int64_t> samples);

}  // namespace kx::python
