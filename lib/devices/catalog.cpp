#include "devices/catalog.h"

#include <algorithm>
#include <array>

#include "devices/catalog_rows.h"

namespace kx {

namespace {

constexpr bool StrictlyAscending() {
  for (size_t i = 1; i < kCatalogRows.size(); ++i)
    if (kCatalogRows[i - 1].code >= kCatalogRows[i].code) return false;
  return true;
}
// Also catches a missing row, which would leave a zero row at the end.
static_assert(StrictlyAscending(), "catalog rows must be in strictly ascending code");

}  // namespace

std::span<const CatalogRow> CatalogRows() { return kCatalogRows; }

const CatalogRow* FindCatalogRow(int32_t code) {
  const auto it = std::lower_bound(kCatalogRows.begin(), kCatalogRows.end(), code,
                                   [](const CatalogRow& r, int32_t c) { return r.code < c; });
  return it != kCatalogRows.end() && it->code == code ? &*it : nullptr;
}

}  // namespace kx
