#include "automation/text.h"

#include <algorithm>

namespace kx {

namespace {
char FoldChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string FoldCase(std::string_view s) {
  std::string folded(s);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
  return folded;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

// FNV-1a over the folded bytes.
uint32_t HashNoCase(std::string_view s) {
  uint32_t h = 2166136261u;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(FoldChar(c));
    h *= 16777619u;
  }
  return h;
}

std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t";
  const size_t first = s.find_first_not_of(kBlanks);
  // Empty or all-blank text has to end here: first is npos, and substr would throw for a start
  // past the end.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace kx
