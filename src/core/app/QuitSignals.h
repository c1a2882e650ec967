#pragma once
// SIGTERM and SIGINT end the program in order, as closing its last window does. The
// signal handler only writes a byte into a pipe; the event loop reads it and reports the
// request, so everything else runs on the user-interface thread.
#include <QObject>
#include <signal.h>

class QSocketNotifier;

class CQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit CQuitSignals(QObject* parent = nullptr);
    // Gives both signals their default action back.
    ~CQuitSignals() override;

signals:
    void QuitRequested(int signal);

private:
    void OnReadable();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[2] = {};
};
