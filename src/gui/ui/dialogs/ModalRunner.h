#pragma once
// Every modal dialog of the start-up runs through here, so tests can answer it instead of
// a person: a responder gets the dialog, may fill it, and accepts or rejects it. Here too
// is the list of the dialogs that wait for the user now: what runs behind them may hold a
// meter until they return.
#include <QList>
#include <cstddef>
#include <functional>

class QDialog;
class QWidget;

using ModalResponder = std::function<int(QDialog& dialog)>;

// Installs a responder (empty: dialogs run for the user again); returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
int RunModal(QDialog& dialog);

// A dialog that waits for the user from its making to its end, for a dialog run outside
// RunModal (a message box, which may have no owner and so be no modal window).
class CModalWait
{
public:
    explicit CModalWait(QWidget* dialog);
    ~CModalWait();
    CModalWait(const CModalWait&) = delete;
    CModalWait& operator=(const CModalWait&) = delete;

private:
    std::size_t m_depth;
};

// The dialogs that wait for the user now, the first opened first: those run through
// RunModal or marked by CModalWait, and any other modal window on the screen.
QList<QWidget*> WaitingDialogs();
