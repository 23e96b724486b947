#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::host {

// A number as the tables write it: shortest form, up to 15 significant digits, a point.
std::string CsvNumber(double v);

// One line of a table, the fields joined by commas, with its new line.
std::string CsvLine(const std::vector<std::string>& fields);

// The numbers of one column of a table whose first line names its columns: the column
// named `column` or, given as a number, at that 1-based position; without `column`,
// the first one that is not named "time". A byte-order mark before the text is passed
// over; blank lines are skipped; a column ends at
// its first empty field (a shorter column of a waveform table). Raises
// "Type mismatch" (13) naming SOURCE and the line for a field that is no number,
// "Overflow" (6) for a number beyond a double's range, and "Subscript out of range" (9)
// for a column that is not there.
std::vector<double> ReadCsvColumn(std::string_view text, const std::string& source,
                                  const std::optional<std::string>& column);

}  // namespace kx::host
