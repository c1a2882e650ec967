/*
 * Shows an OK box; passing the text through "%s" keeps a percent sign in it literal.
 */
#include "ui/dialogs/NotAvailableYet.h"

#include "app/core/LangStrings.h"
#include "platform/MessageBox.h"
#include "ui/dialogs/UiTextIds.h"

#include <QWidget>

void ShowNotAvailableYet(QWidget* parent)
{
    ShowMessageBoxFor(parent, MB_OK | MB_ICONINFORMATION, u"%s",
                      LoadLangString(IDS_UI_NOT_AVAILABLE_YET));
}
