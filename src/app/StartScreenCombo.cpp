/*
 * Appends the start screens to a combo box, each with its number as item data, and selects the one
 * from the settings.
 */
#include "app/StartScreenCombo.h"

#include "app/core/AppCore.h"
#include "app/core/LangStrings.h"
#include "app/core/UserStringIds.h"
#include "util/WindowUtils.h"

#include <QComboBox>

void FillStartScreenCombo(QComboBox* combo)
{
    for (int screen = 0; screen < SCREEN_COUNT; ++screen)
        combo->addItem(LoadLangString(IDS_SCREEN_FIRST + static_cast<unsigned>(screen)), screen);
    const int option = AppCore() ? AppCore()->Settings().startScreen : 1;
    const int index = combo->findData(option);
    // An unknown stored number gives index -1 and selects entry 1. That entry is screen 1 as long
    // as the combo was empty before.
    combo->setCurrentIndex(index >= 0 ? index : 1);
    SetComboDropHeight(combo, combo->count());
}
