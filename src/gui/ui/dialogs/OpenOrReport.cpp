#include "gui/ui/dialogs/OpenOrReport.h"

#include "core/platform/MessageBox.h"
#include "core/util/DefaultApp.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

void OpenOrReport(QWidget* parent, const QString& pathOrUrl)
{
    const QPointer<QWidget> window(parent);
    // A file that is there (the manual) is named as a result is: where it lies and why it
    // did not open. A folder, a web address or a missing file could not be opened at all.
    const bool file = !pathOrUrl.contains(QLatin1String("://")) && QFileInfo(pathOrUrl).isFile();
    OpenWithDefaultApp(pathOrUrl, [window, pathOrUrl, file](EOpenFailure why) {
        if (!file) {
            ShowMessageBoxFor(window.data(), MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_OPEN), pathOrUrl);
            return;
        }
        ShowMessageBoxFor(window.data(), MB_OK | MB_ICONINFORMATION,
                          LoadLangString(why == EOpenFailure::NoProgram ? IDS_FILE_NOT_OPENED : IDS_FILE_OPEN_FAILED),
                          QDir::toNativeSeparators(pathOrUrl));
    });
}
