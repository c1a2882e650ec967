#pragma once
// A program message sent synchronously that carries an answer back, for the questions a
// control asks its parent (a non-zero answer vetoes).
#include "core/platform/AppEvent.h"

class QObject;
class QWidget;

class CAppQueryEvent : public CAppEvent
{
public:
    using CAppEvent::CAppEvent;
    void SetResult(std::intptr_t result) { m_result = result; }
    std::intptr_t Result() const { return m_result; }

private:
    std::intptr_t m_result = 0;
};

// Answers a query from a receiver's event handler; false when the event asks nothing.
bool SetAppMessageResult(QEvent* event, std::intptr_t result);

// Sends the message to receiver at once and returns its answer (0 without a receiver).
std::intptr_t SendAppMessage(QObject* receiver, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// Sends the message to every descendant of the window, parents before their children, at
// every depth. Windows of their own inside it (owned dialogs, popups) are not descendants,
// nor is anything inside them. A receiver may close or delete windows meanwhile.
void SendMessageToDescendants(QWidget* window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

// Sends every program message that reaches the owner on to the dialog too, for as long as
// the dialog lives: a dialog is a window of its own, which the broadcasts leave out. Nothing
// without an owner.
void ForwardAppMessages(QWidget* owner, QWidget* dialog);
