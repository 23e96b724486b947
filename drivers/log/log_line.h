#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kx {

// One argument of a recorded driver call, already in its printed form.
class LogArg {
 public:
  // Implicit, so that a call's arguments can be listed as they are: integers of any
  // width print in decimal, doubles as FormatDouble does, texts as QuoteText does.
  LogArg(int32_t value);
  LogArg(double value);
  LogArg(std::string_view text);
  // An array that prints as its number of elements, "[N values]".
  static LogArg Values(size_t count);
  // A list that prints in full, "[a, b]".
  static LogArg List(std::span<const int16_t> items);
  // An argument that the line leaves out (an output of the call).
  static LogArg Omitted();

  bool omitted() const { return omitted_; }

  const std::string& text() const { return text_; }

 private:
  struct Printed {};
  LogArg(Printed, std::string text) : text_(std::move(text)) {}
  std::string text_;
  bool omitted_ = false;
};

// A double as C's "%.15g" prints it in the "C" locale, whatever the global locale.
std::string FormatDouble(double value);

// A text in double quotes, with `"`, `\`, new line and tab escaped as \" \\ \n \t.
std::string QuoteText(std::string_view text);

// The log line of one driver call: `driver FUNCTION(ARG, ...) = STATUS`, without the
// omitted arguments.
std::string FormatDriverCall(std::string_view function, std::span<const LogArg> args,
                             int16_t status);
std::string FormatDriverCall(std::string_view function, std::initializer_list<LogArg> args,
                             int16_t status);

}  // namespace kx
