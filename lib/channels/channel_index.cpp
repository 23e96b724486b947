#include "channels/channel_index.h"

#include <charconv>
#include <limits>

namespace kx {

std::optional<int16_t> PlainNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  if (digits.front() == '0' && (digits.size() > 1 || digits.size() < text.size())) {
    return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(value);
}

std::string PlainText(int16_t n) {
  char buffer[8];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, end);
}

}  // namespace kx
