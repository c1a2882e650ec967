#pragma once
// The application-wide part of the program's look, set once at start-up after the
// application object exists: menu bars in the windows, a style that does not follow the
// desktop theme, style 0 as the default font and the palette's window and text colours. A
// disabled control keeps the disabled colours, so it looks different from one that reacts.
#include <QColor>
#include <QPalette>

void ApplyProgramLook();

// Sets a text colour for enabled controls only (active and inactive windows); the disabled
// group keeps the program's disabled text.
void SetEnabledTextColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour);
