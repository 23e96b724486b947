/*
 * Builds the text of one logged driver call. Each LogArg holds its value in printed form from
 * construction, so FormatDriverCall only has to join these texts and skip the arguments marked as
 * omitted. Numbers go through to_chars, so the global locale cannot change a line.
 */
#include "log/log_line.h"

#include <charconv>
#include <utility>

namespace kx {

namespace {

template <typename Number>
std::string ToChars(Number value) {
  // Even a 64-bit integer needs at most 20 characters, so to_chars cannot run out of room and ec
  // needs no test.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

}  // namespace

LogArg::LogArg(int32_t value) : text_(ToChars(value)) {}

LogArg::LogArg(double value) : text_(FormatDouble(value)) {}

LogArg::LogArg(std::string_view text) : text_(QuoteText(text)) {}

LogArg LogArg::Values(size_t count) {
  std::string text = "[";
  text.append(ToChars(count)).append(" values]");
  // The Printed tag stores the text as it is, where the string_view constructor would put it in
  // quotes.
  return LogArg(Printed{}, std::move(text));
}

LogArg LogArg::List(std::span<const int16_t> items) {
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += ToChars(int32_t{items[i]});
  }
  return LogArg(Printed{}, text + "]");
}

LogArg LogArg::Omitted() {
  LogArg arg(Printed{}, std::string());
  arg.omitted_ = true;
  return arg;
}

std::string FormatDouble(double value) {
  // to_chars with a precision formats as printf's %.*g does, without consulting the locale.
  char buffer[32];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, end);
}

std::string QuoteText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}

std::string FormatDriverCall(std::string_view function, std::initializer_list<LogArg> args,
                             int16_t status) {
  return FormatDriverCall(function, std::span<const LogArg>(args.begin(), args.size()), status);
}

std::string FormatDriverCall(std::string_view function, std::span<const LogArg> args,
                             int16_t status) {
  std::string line = "driver ";
  line += function;
  line += '(';
  // Cleared only by an argument that is printed, so leading omitted ones leave no stray comma:
  // omitted, 5, 7 gives (5, 7).
  bool first = true;
  for (const LogArg& arg : args) {
    if (arg.omitted()) continue;
    if (!first) line += ", ";
    line += arg.text();
    first = false;
  }
  line += ") = ";
  return line + ToChars(int32_t{status});
}

}  // namespace kx
