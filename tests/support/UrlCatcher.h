#pragma once
// Takes the files (and addresses of the other schemes given) the program asks the desktop
// to open, so a test sees them and no viewer or browser starts. It stands in for the desktop
// from its creation to its end.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class CUrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit CUrlCatcher(const QStringList& schemes = {QStringLiteral("file")}) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~CUrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
};
