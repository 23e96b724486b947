#include "kestrix/channel.h"

#include "engine/sample_time.h"

namespace kestrix {

Channel::Channel(std::string key, int32_t number, double gain, double deltaT,
                 std::shared_ptr<const double> owner, std::span<const double> samples,
                 size_t position, size_t count)
    : key_(std::move(key)),
      number_(number),
      gain_(gain),
      deltaT_(deltaT),
      owner_(std::move(owner)),
      samples_(samples),
      position_(position),
      count_(count) {}

double Channel::time(size_t k) const { return kx::SampleTime(k, position_, count_, deltaT_); }

}  // namespace kestrix
