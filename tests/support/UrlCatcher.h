#pragma once
// Takes the files (and addresses of the other schemes given) the program asks the desktop
// to open, so a test sees them and no viewer or browser starts. It stands in for the desktop
// from its creation to its end; other addresses go to the catcher it replaced.
#include "core/util/DefaultApp.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class CUrlCatcher
{
public:
    explicit CUrlCatcher(const QStringList& schemes = {QStringLiteral("file")})
    {
        m_before = SetUrlCatcher([this, schemes](const QUrl& url) {
            if (!schemes.contains(url.scheme()))
                return m_before && m_before(url);
            urls << url;
            return true;
        });
    }
    ~CUrlCatcher() { SetUrlCatcher(m_before); }
    CUrlCatcher(const CUrlCatcher&) = delete;
    CUrlCatcher& operator=(const CUrlCatcher&) = delete;

    QList<QUrl> urls;

private:
    UrlCatcher m_before;
};
