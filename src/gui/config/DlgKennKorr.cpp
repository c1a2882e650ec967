#include "gui/config/DlgKennKorr.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

CDlgKennKorr* CDlgKennKorr::Create(QWidget* parent, CUSM*)
{
    ShowNotAvailableYet(parent);
    return nullptr;
}

// The tool-window list holds guarded pointers, so a closed window leaves it by itself.
CDlgKennKorr::CDlgKennKorr(QWidget* parent, CUSM* meter) : QDialog(parent), m_meter(meter)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CDlgKennKorr::LoadWindowState(const xmlNode*)
{
}

void CDlgKennKorr::SaveWindowState(xmlNode*) const
{
}
