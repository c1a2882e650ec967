// The raw record's header shown on the login's level, compared beside MayAct.
// compiled as: qv_gui
// refused with: no matching function for call to 'CWidgetPERawData::ShowHeaderWindow\(\)'
#include "core/app/AppCore.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"

void ShowHeader(CWidgetPERawData* chart)
{
    if (AppCore()->GetUserLevel() >= ActLevel(EAct::RawHeader))
        chart->ShowHeaderWindow();
}
