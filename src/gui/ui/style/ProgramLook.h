#pragma once
// The application-wide part of the program's look, set once at start-up after the
// application object exists: a style that does not follow the desktop theme, style 0 as
// the default font and the palette's window and text colours.
void ApplyProgramLook();
