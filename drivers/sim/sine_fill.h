#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/quantiser.h"
#include "sim/sim_clock.h"

namespace kx::sim {

// The sine of the fraction f of a period that has passed (0 <= f <= 1), by table and
// linear interpolation: far finer than the finest code of a 16-bit converter, and cheap
// enough to fill millions of samples a second.
double SineOfFraction(double f);

// The fraction of its period that has passed at `cycles` periods: cycles - floor(cycles).
double FractionOf(double cycles);

// Writes the codes of offset + amplitude x sine(frequency x t + phase), t the instants
// first, first + step, ... in seconds, to out[0], out[stride], ... (n of them). Each code
// is the one that its sample computed alone would get (SineOfFraction of FractionOf its
// own phase, quantised by q): two samples at a time where the processor can, each
// operation rounded as the one-at-a-time form rounds it.
void WriteSine(double offset, double amplitude, double frequency, double phase, Nanos first,
               Nanos step, int16_t* out, size_t n, size_t stride, const Quantiser& q);

}  // namespace kx::sim
