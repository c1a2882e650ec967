#pragma once
// Answers every modal dialog run through RunModal with a script while it lives, then puts
// the responder before it back.
#include "gui/ui/dialogs/ModalRunner.h"

#include <utility>

class CModalScript
{
public:
    explicit CModalScript(ModalResponder script) : m_previous(SetModalResponder(std::move(script))) {}
    ~CModalScript() { SetModalResponder(m_previous); }
    CModalScript(const CModalScript&) = delete;
    CModalScript& operator=(const CModalScript&) = delete;

private:
    ModalResponder m_previous;
};
