#pragma once
// The list of the eight screens for the start-screen option.
class QComboBox;

constexpr int SCREEN_COUNT = 8;

// The screens' tab texts in index order.
unsigned ScreenNameId(int screen);

// Adds the screens' tab texts in index order with item data 0..7 and selects the one of
// the start-screen option, the dashboard when none is.
void FillStartScreenCombo(QComboBox* combo);
