/*
 * Blocks a browser profile's requests for local files that CheckFileToRead refuses, and logs why.
 */
#include "gui/ui/browser/LocalFileGate.h"

#include "core/util/LogCategories.h"
#include "core/util/ReadableFile.h"

#include <QWebEngineProfile>

// Empty means no objection, which includes every address that is not a local file.
QString LocalFileRefusal(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const sReadRefusal refusal = CheckFileToRead(path, LOCAL_PAGE_FILE_MAX_BYTES);
    return refusal ? ReadRefusalMessage(path, refusal) : QString();
}

void CLocalFileGate::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QString refusal = LocalFileRefusal(info.requestUrl());
    if (refusal.isEmpty())
        return;
    qCWarning(lcBrowser).noquote() << refusal;
    info.block(true);
}

void GuardLocalFiles(QWebEngineProfile* profile)
{
    // Called for each new page; the gate is the profile's child, so a second call finds it.
    if (profile->findChild<CLocalFileGate*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    profile->setUrlRequestInterceptor(new CLocalFileGate(profile));
}
