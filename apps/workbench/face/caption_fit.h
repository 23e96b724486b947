#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace kx::wb {

// Whether the text fits the widget in the font: a label's words each within its width and
// the wrapped text within its height; a check box's or option button's text beside its
// indicator; a button's between its margins; a frame's title over its width.
bool TextFits(const QWidget& w, const QString& text, const QFont& font);

// Gives the widget `font`, narrowed step by step (its stretch, down to two thirds of
// the face's) until the text fits: the element keeps its rectangle and its face, and the
// text stays whole where this system's fonts run wider than the classic one.
void FitText(QWidget& w, const QString& text, QFont font);

}  // namespace kx::wb
