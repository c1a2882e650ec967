/*
 * Shows the translated notice in an information box, passed as an argument so its percent signs
 * stay literal.
 */
#include "gui/ui/dialogs/NotAvailableYet.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiFrameworkTextIds.h"

#include <QWidget>

void ShowNotAvailableYet(QWidget* parent)
{
    ShowMessageBoxFor(parent, MB_OK | MB_ICONINFORMATION, u"%s",
                      LoadLangString(IDS_UI_NOT_AVAILABLE_YET));
}
