#pragma once

#include <QFont>

#include "toolkit/element.h"

namespace kx::wb {

// The font a form's element asks for, as an installed font: the forms name the classic
// dialog face "MS Sans Serif", which a desktop here does not have, so it is shown in the
// system's sans-serif face at the same point size and weight.
QFont FormFont(const tk::Font& font);

}  // namespace kx::wb
