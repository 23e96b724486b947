#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kx::comedi {

// The catalog's type code of a board by the name its Comedi driver gives it (compared
// without regard to case), or nothing for a board the catalog does not know.
std::optional<int32_t> CatalogCodeOfBoard(std::string_view comediName);

// The type code of a catalog name as the catalog writes it, or nothing.
std::optional<int32_t> CatalogCodeNamed(std::string_view catalogName);

}  // namespace kx::comedi
