#include "core/util/OpenResult.h"

#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>

void OpenResult(QObject* owner, const QString& path)
{
    if (!OpenWithDefaultApp(path))
        ShowMessageBoxFor(owner, MB_OK | MB_ICONINFORMATION, LoadLangString(IDS_RESULT_NOT_OPENED),
                          QDir::toNativeSeparators(path));
}
