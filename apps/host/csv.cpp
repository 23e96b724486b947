#include "host/csv.h"

#include <algorithm>
#include <cmath>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/text.h"
#include "files/read_file.h"
#include "host/document.h"

namespace kx::host {

namespace {

constexpr std::string_view kTimeColumn = "time";

// Blanks around a field are trimmed before its quotes are taken off, so blanks inside the quotes
// stay. An empty line still gives one empty field.
std::vector<std::string> SplitFields(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    // For the last field `comma` is npos; the count is then at least what remains, and substr
    // stops at the end of the line.
    std::string_view field = line.substr(start, comma - start);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
      field = field.substr(1, field.size() - 2);
    fields.emplace_back(field);
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

size_t ColumnIndex(const std::vector<std::string>& header, const std::string& source,
                   const std::optional<std::string>& column) {
  if (!column) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (!EqualsNoCase(header[i], kTimeColumn)) return i;
    }
    Raise(err::SubscriptRange, source + ": the table has no column other than time");
  }
  // An exact name wins over a position: with the header `time,2,1`, "1" finds index 2 by name,
  // while "3" matches no name and finds index 2 by position.
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == *column) return i;
  }
  const std::optional<double> n = ParseNumber(*column, Locale::C());
  // The range is checked before the cast, which is undefined for a double that size_t cannot hold;
  // the last comparison turns away fractions such as 1.5.
  if (n && *n >= 1 && *n <= static_cast<double>(header.size()) && *n == static_cast<size_t>(*n))
    return static_cast<size_t>(*n) - 1;
  Raise(err::SubscriptRange, source + ": the table has no column " + *column);
}

}  // namespace

std::string CsvNumber(double v) { return NumberToText(v, Locale::C()); }

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line + '\n';
}

std::vector<double> ReadCsvColumn(std::string_view text, const std::string& source,
                                  const std::optional<std::string>& column) {
  // The lines are read in place: the text is the file read whole, and a copy of it would
  // double what a large table costs.
  std::string_view rest = files::WithoutByteOrderMark(text);
  int number = 0;
  std::optional<size_t> index;
  int ended = 0;  // the line of the column's first empty field
  std::vector<double> values;
  values.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::vector<std::string> fields = SplitFields(line);
    if (!index) {
      index = ColumnIndex(fields, source, column);
      continue;
    }
    const std::string field = *index < fields.size() ? fields[*index] : std::string();
    if (field.empty()) {
      if (ended == 0) ended = number;
      continue;
    }
    const std::string where =
        source + ":" + std::to_string(number) + ": column " + std::to_string(*index + 1);
    if (ended != 0) {
      Raise(err::TypeMismatch,
            where + " goes on after its empty field on line " + std::to_string(ended));
    }
    const std::optional<double> v = ParseNumber(field, Locale::C());
    if (!v) Raise(err::TypeMismatch, where + " holds no number");
    // A number beyond a double's range reads as infinity, which no board can send.
    if (!std::isfinite(*v))
      Raise(err::Overflow, where + " holds " + field + ": too large a number");
    values.push_back(*v);
  }
  if (!index) Raise(err::SubscriptRange, source + ": the table is empty");
  return values;
}

}  // namespace kx::host
