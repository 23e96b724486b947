#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kx::shell {

// One word of a script line. A quoted word is always text; a list is the bracketed
// `[...]` form, kept with its brackets, which may hold blanks.
struct Word {
  enum class Kind { Bare, Quoted, List };
  std::string text;
  Kind kind = Kind::Bare;

  bool quoted() const { return kind == Kind::Quoted; }
  // A bare word equal to `keyword`, without regard to case.
  bool is(std::string_view keyword) const;
};

// A line that is not a command of the shell. The shell stops at the first one.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits a line into words. Blank lines and comment lines give no word. Raises
// SyntaxError for an unterminated quote or list, an unknown escape, or a quote that is
// glued to the next word.
std::vector<Word> SplitWords(std::string_view line);

}  // namespace kx::shell
