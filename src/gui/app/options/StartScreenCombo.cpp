/*
 * Lists the screens in a combo and selects the configured one by its item data.
 */
#include "gui/app/options/StartScreenCombo.h"

#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QComboBox>

void FillStartScreenCombo(QComboBox* combo)
{
    for (int screen = 0; screen < SCREEN_COUNT; ++screen)
        combo->addItem(LoadLangString(ScreenNameId(screen)), screen);
    const int option = AppCore() ? AppCore()->Settings().startScreen : 1;
    const int index = combo->findData(option);
    // findData gives -1 for an option that no entry carries, such as 9, and index 1 is then
    // selected.
    combo->setCurrentIndex(index >= 0 ? index : 1);
    SetComboDropHeight(combo, combo->count());
}
