// What screen readers hear of a control. The widget's object name stays the control's
// name (tests and the form find controls by it); the accessible name is what a person
// reads on screen.
#pragma once

#include <QString>

#include "ui/ui.h"

class QWidget;

namespace ui_qt {

// The name the form gives the control; else the text on its picture; else its caption.
QString AccessibleNameOf(const ui::Control& control);
// What more there is to hear: the line below a picture's text, or a caption that the name
// does not already say (the version a label shows).
QString AccessibleDescriptionOf(const ui::Control& control);

// Puts both on the widget, and on the edit inside a combo box.
void ApplyAccessibleTexts(const ui::Control& control, QWidget& widget);

}  // namespace ui_qt
