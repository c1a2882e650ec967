#pragma once
// The application-wide part of the program's look, set once at start-up after the
// application object exists: menu bars in the windows, a style that does not follow the
// desktop theme, style 0 as the default font and the palette's window and text colours. A
// disabled control keeps the disabled colours, so it looks different from one that reacts.
#include <QColor>
#include <QPalette>

void ApplyProgramLook();

// Makes ready before the first window what its making would wait for: the font of every
// text style with the toolkit's text shaping, the image-format plug-ins the toolkit loads
// for its first picture, and the accessibility bridge its first list connects. The start
// calls it while it waits for the meters' first samples; nothing of the look changes.
void PrepareProgramLook();

// Sets a text colour for enabled controls only (active and inactive windows); the disabled
// group keeps the program's disabled text.
void SetEnabledTextColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour);
