#pragma once

#include <QString>

class QWidget;

namespace kx::wb {

// The file a user named, with ".SUFFIX" added when the name has no suffix of its own.
QString WithSuffix(const QString& file, const QString& suffix);

// The suffix that a file filter such as "HDF5 (*.h5)" names, or `fallback`.
QString FilterSuffix(const QString& filter, const QString& fallback);

// Asks for a file to save to; empty when the user cancels. A name typed without a suffix
// gets the one of the filter chosen, else `suffix`.
QString AskSaveName(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, const QString& suffix);

}  // namespace kx::wb
