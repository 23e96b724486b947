/*
 * Maps a gain-list code to a constant table. The spans point into static storage, so they stay
 * valid for callers; a code outside 0 to 3 gives an empty span.
 */
#include "devices/allowed_gains.h"

#include <array>

namespace kx {

namespace {

constexpr std::array<int16_t, 1> kGainsCode0 = {1};
constexpr std::array<int16_t, 3> kGainsCode1 = {1, 10, 100};
constexpr std::array<int16_t, 4> kGainsCode2 = {1, 2, 10, 100};
constexpr std::array<int16_t, 7> kGainsCode3 = {1, 2, 5, 10, 20, 50, 100};

}  // namespace

std::span<const int16_t> AllowedGains(int16_t code) {
  switch (code) {
    case 0:
      return kGainsCode0;
    case 1:
      return kGainsCode1;
    case 2:
      return kGainsCode2;
    case 3:
      return kGainsCode3;
    default:
      return {};
  }
}

}  // namespace kx
