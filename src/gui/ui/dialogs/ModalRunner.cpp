#include "gui/ui/dialogs/ModalRunner.h"

#include <QDialog>

namespace {

ModalResponder g_responder;

} // namespace

ModalResponder SetModalResponder(ModalResponder responder)
{
    std::swap(g_responder, responder);
    return responder;
}

int RunModal(QDialog& dialog)
{
    if (g_responder)
        return g_responder(dialog);
    return dialog.exec();
}
