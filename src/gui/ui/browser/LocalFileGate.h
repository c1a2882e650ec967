#pragma once
// The browser engine opens the local files a page names (the page itself, its pictures, style
// sheets and frames) by their names, on a thread of its own, and waits there for a pipe's
// writer for ever: the page never comes, and the program cannot end while the engine waits.
// Every local file a page of the program asks for is first looked at through the door; what
// is no regular file within a page's limit is refused, and the engine never opens it.
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QtGlobal>

class QWebEngineProfile;

// A page, picture or style sheet that a workflow brings along: as large as a picture of a
// report may be, far beyond any help page.
inline constexpr qint64 LOCAL_PAGE_FILE_MAX_BYTES = 64 * 1024 * 1024;

class CLocalFileGate : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// Puts the gate before every request of the profile's pages, once.
void GuardLocalFiles(QWebEngineProfile* profile);

// Why the engine may not open the local file at the address, in the program's language and
// naming the file; empty for an address of no local file, or one it may open.
QString LocalFileRefusal(const QUrl& url);
