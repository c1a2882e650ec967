#include "core/util/OpenResult.h"

#include "core/platform/MessageBox.h"
#include "core/util/DefaultApp.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>
#include <QPointer>

void OpenResult(QObject* owner, const QString& path)
{
    // The opener may give up after the window that wrote the file has closed: the box then
    // stands on its own.
    const QPointer<QObject> window(owner);
    OpenWithDefaultApp(path, [window, path](EOpenFailure why) {
        ShowMessageBoxFor(window.data(), MB_OK | MB_ICONINFORMATION,
                          LoadLangString(why == EOpenFailure::NoProgram ? IDS_RESULT_NOT_OPENED : IDS_RESULT_OPEN_FAILED),
                          QDir::toNativeSeparators(path));
    });
}
