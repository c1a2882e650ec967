#pragma once
// Takes the files the program asks the desktop to open, so a test sees them and no viewer
// starts. It stands in for the desktop from its creation to its end.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class CUrlCatcher : public QObject
{
    Q_OBJECT
public:
    CUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~CUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }
};
