/*
 * Starts the desktop's opener as a child process and turns its end into at most one call of
 * notOpened. An invalid address or an installed catcher is answered at once, so notOpened may run
 * before OpenWithDefaultApp returns. Otherwise the result arrives later through the process's
 * signals, which need a running event loop.
 */
#include "core/util/DefaultApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <optional>
#include <utility>

namespace {

constexpr char OPENER[] = "xdg-open";
constexpr int OPENER_NO_METHOD = 3; // xdg-open: "no method available" for the file

UrlCatcher& Catcher()
{
    static UrlCatcher catcher;
    return catcher;
}

} // namespace

void OpenWithDefaultApp(const QUrl& url, NotOpened notOpened)
{
    if (!url.isValid()) {
        notOpened(EOpenFailure::NoProgram);
        return;
    }
    if (Catcher()) {
        if (!Catcher()(url))
            notOpened(EOpenFailure::NoProgram);
        return;
    }
    auto* opener = new QProcess(QCoreApplication::instance());
    // The opener's own words ("no method available") go where the program's go.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    // Disconnecting first makes this the only report. The process is deleted later because this
    // runs inside one of its own signals.
    const auto ended = [opener, notOpened](std::optional<EOpenFailure> failure) {
        opener->disconnect();
        QCoreApplication::instance()->disconnect(opener);
        opener->deleteLater();
        if (failure)
            notOpened(*failure);
    };
    QObject::connect(opener, &QProcess::finished, opener, [ended](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            ended(std::nullopt);
        else
            ended(status == QProcess::NormalExit && code == OPENER_NO_METHOD ? EOpenFailure::NoProgram
                                                                            : EOpenFailure::ProgramFailed);
    });
    // Only a failed start is handled here, as no finished signal follows it; a crash emits
    // finished too and is reported there.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(EOpenFailure::NoProgram);
    });
    // An opener still waiting for its viewer as the program ends is let go unheard: only the
    // opener ends, the viewer it started stays open.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener, [opener] {
        // Disconnected before the kill, or the killed opener would be reported as a failure. The
        // direct delete does not depend on the event loop, which is ending.
        opener->disconnect();
        opener->kill();
        opener->waitForFinished();
        delete opener;
    });
    // The argument goes to the process without a shell, so blanks in a path need no quoting.
    opener->start(QLatin1String(OPENER), {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

void OpenWithDefaultApp(const QString& pathOrUrl, NotOpened notOpened)
{
    OpenWithDefaultApp(pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl),
                       std::move(notOpened));
}

// Handing back the previous catcher lets a test put it back when it is done.
UrlCatcher SetUrlCatcher(UrlCatcher catcher)
{
    return std::exchange(Catcher(), std::move(catcher));
}
