#pragma once
// The list of the eight screens for the start-screen option.
#include "gui/mainwindow/screens/Screens.h"

class QComboBox;

// Adds the screens' tab texts in index order with item data 0..7 and selects the one of
// the start-screen option, the dashboard when none is.
void FillStartScreenCombo(QComboBox* combo);
