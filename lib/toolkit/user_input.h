#pragma once

#include <string>

#include "toolkit/form.h"

namespace kx::tk {

// What a user does to a form. Hosts turn their real input into these calls (pushed
// through the event queue); each runs the form's rules: focus first, then the element.

// A mouse click at the centre of the element's rectangle: it reaches the front-most
// shown element at that point, and nothing happens when that one is disabled.
void ClickAt(Form& form, const Element& target);
// The keyboard way: tab to the element and press the space bar; works for an element
// covered by another, not for one that is hidden or disabled.
void Press(Form& form, Element& target);
// Focus the text box, then replace its whole text as one edit.
void Type(Form& form, Element& target, std::string text);
// Moves the focus to the element.
void Focus(Form& form, Element& target);
// Presses the up or down arrow of a spin button.
void Spin(Form& form, Element& target, bool up);

}  // namespace kx::tk
