#include "gui/ui/dialogs/OpenOrReport.h"

#include "core/platform/MessageBox.h"
#include "core/util/DefaultApp.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <QPointer>
#include <QWidget>

void OpenOrReport(QWidget* parent, const QString& pathOrUrl)
{
    const QPointer<QWidget> window(parent);
    OpenWithDefaultApp(pathOrUrl, [window, pathOrUrl](EOpenFailure) {
        ShowMessageBoxFor(window.data(), MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_OPEN), pathOrUrl);
    });
}
