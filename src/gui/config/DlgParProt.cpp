#include "gui/config/DlgParProt.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

CDlgParProt::CDlgParProt(bool openFileDialog, const QString& defaultExtension, const QString& initialName,
                         unsigned flags, const QString& filter, QWidget* owner, CUSM* meter)
    : CSparkFileDialog(openFileDialog, defaultExtension, initialName, flags | OFN_HIDEREADONLY, filter, owner)
    , m_defaultExt(defaultExtension)
    , m_selectedMeter(meter)
{
    setSizeGripEnabled(false);
    setLabelText(QFileDialog::Accept, LoadLangString(openFileDialog ? IDS_OK : IDS_EDIT_LIST_SAVE));
    if (meter) {
        namePrefix = NAME_PREFIX;
        AddMeterRow();
    }
    connect(this, &QFileDialog::filterSelected, this, &CDlgParProt::OnFilterSelected);
}

// The row goes under the file type, with the labels' and fields' columns of the dialog.
void CDlgParProt::AddMeterRow()
{
    m_label = WithCtrlId(new QLabel(LoadLangString(IDS_USM) + u':', this), IDC_METER_LABEL);
    m_combo = WithCtrlId(new CUsmCombo(this), IDC_METER);
    m_combo->FillAndSelect(m_selectedMeter);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_label, row, 0);
        grid->addWidget(m_combo, row, 1);
    }
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CDlgParProt::OnMeterChanged);
}

void CDlgParProt::showEvent(QShowEvent* e)
{
    if (!m_proposed && m_combo) {
        m_proposed = true;
        m_proposedName = ProposeFileName();
        selectFile(m_proposedName);
    }
    CSparkFileDialog::showEvent(e);
}

QString CDlgParProt::NameFieldText() const
{
    if (const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return edit->text();
    return QString();
}

QString CDlgParProt::ProposeFileName() const
{
    const QString typed = QFileInfo(NameFieldText()).suffix();
    return ProposeFor(typed.isEmpty() ? m_defaultExt : typed);
}

QString CDlgParProt::ProposeFor(const QString& extension) const
{
    if (!m_selectedMeter || !AppCore())
        return QString();
    return QFileInfo(AppCore()->MakeFileName(namePrefix, m_selectedMeter->GetName(), {}, extension, true,
                                             AppCore()->GetUserDataDir()))
        .fileName();
}

void CDlgParProt::OnMeterChanged()
{
    m_selectedMeter = m_combo->GetSelectedUsm();
    m_proposedName = ProposeFileName();
    selectFile(m_proposedName);
}

// Another file type changes the extension that is added to a name without one, and that
// of a proposed name.
void CDlgParProt::OnFilterSelected(const QString& filter)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    if (!match.hasMatch())
        return;
    m_defaultExt = match.captured(1);
    setDefaultSuffix(m_defaultExt);
    if (m_combo && NameFieldText() == m_proposedName) {
        m_proposedName = ProposeFor(m_defaultExt);
        selectFile(m_proposedName);
    }
}
