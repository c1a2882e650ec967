#pragma once
// The application's name as boxes and windows show it.
#include <QString>

// The application's name, the caption of message boxes and untitled report windows.
QString ApplicationNameText();
