#include "gui/inspection/WizardPage.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "gui/ui/controls/SparkSeparator.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/ModalRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

CSparkStatic* WizardLabel(QWidget* parent, int id, int style)
{
    auto* label = WithCtrlId(new CSparkStatic(parent), id);
    label->SetStyle(style);
    return label;
}

QHBoxLayout* WizardOkCancel(QDialog* page, std::function<void()> onOk)
{
    auto* ok = WithCtrlId(new QPushButton(LoadLangString(IDS_OK), page), WIZARD_IDOK);
    auto* cancel = WithCtrlId(new QPushButton(LoadLangString(IDS_CANCEL), page), WIZARD_IDCANCEL);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, page, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, page, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QHBoxLayout* WizardHeading(QWidget* parent, int id)
{
    auto* row = new QHBoxLayout;
    row->addWidget(WizardLabel(parent, id, WIZARD_HEADING_STYLE));
    row->addWidget(new CSparkSeparator(parent), 1);
    return row;
}

void SetCtrlText(QWidget* parent, int id, const QString& text)
{
    QWidget* control = FindCtrl(parent, id);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

QString GetCtrlText(QWidget* parent, int id)
{
    QWidget* control = FindCtrl(parent, id);
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return {};
}

QString WizardCaption(unsigned pageTextId)
{
    return LoadLangString(IDS_WIZ_RUN_INSPECTION) + QStringLiteral(": ") + LoadLangString(pageTextId);
}

int RunWizardPage(QDialog& page)
{
    if (page.parentWidget())
        page.setWindowModality(Qt::WindowModal);
    return RunModal(page);
}
