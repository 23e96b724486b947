#pragma once

#include <chrono>
#include <string>

namespace kx::data {

// A time as ISO 8601 in UTC, to the millisecond: 2026-12-22T23:15:02.125Z.
std::string UtcTimestamp(std::chrono::system_clock::time_point t);

}  // namespace kx::data
