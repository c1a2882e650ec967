#include "gui/config/usmsettings/UsmSettingsChildDialog.h"

#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/widgets/WindowUtils.h"

bool AskDiscardChanges(QWidget* owner, const QString& message)
{
    return ShowMessageBoxFor(GetParentDialog(owner), MB_YESNO | MB_ICONQUESTION, u"%s\n\n%s", message,
                             LangQuestion(LoadLangString(IDS_DISCARD_CHANGES)))
           == IDYES;
}

bool AskSaveChanges(QWidget* owner)
{
    return ShowMessageBoxFor(GetParentDialog(owner), MB_YESNO | MB_ICONQUESTION, u"%s",
                             LangQuestion(LoadLangString(IDS_SAVE_CHANGES)))
           == IDYES;
}
