#include "gui/inspection/Inspection.h"

#include "core/inspection/procedure/InspectionProcedure.h"
#include "gui/inspection/DlgInspectionWizardAgaInput.h"
#include "gui/inspection/DlgInspectionWizardFiles.h"
#include "gui/inspection/DlgInspectionWizardReadEnd.h"
#include "gui/inspection/WizardPage.h"

#include <QGuiApplication>

namespace {

// The wizard's pages as windows over the frame that started the inspection.
class CInspectionWizard : public CInspectionPages
{
public:
    explicit CInspectionWizard(QWidget* parent) : m_parent(parent) {}

    int ShowStartPage(CInspectionSettings& settings) override
    {
        CDlgInspectionWizardFiles page(m_parent, settings);
        return RunWizardPage(page);
    }

    int ShowGasInputPage(CInspectionSettings& settings) override
    {
        CDlgInspectionWizardAgaInput page(m_parent, settings);
        return RunWizardPage(page);
    }

    bool ShowReadEndPage(CInspectionSettings& settings) override
    {
        CDlgInspectionWizardReadEnd page(m_parent, settings);
        return RunWizardPage(page) == QDialog::Accepted;
    }

    sInspectionReportHooks ReportHooks() override
    {
        sInspectionReportHooks hooks;
        hooks.waitCursor = [](bool busy) {
            if (busy)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QGuiApplication::restoreOverrideCursor();
        };
        return hooks;
    }

    QObject* Owner() override { return m_parent; }

private:
    QWidget* m_parent;
};

} // namespace

void RunInspection(QWidget* parent, CUSM* meter)
{
    CInspectionWizard wizard(parent);
    RunInspectionProcedure(meter, wizard);
}
