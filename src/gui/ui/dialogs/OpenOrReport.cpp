#include "gui/ui/dialogs/OpenOrReport.h"

#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <QWidget>

void OpenOrReport(QWidget* parent, const QString& pathOrUrl)
{
    if (!OpenWithDefaultApp(pathOrUrl))
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_OPEN), pathOrUrl);
}
