/*
 * Extends the program's file dialog with a meter picker and proposes file names for the chosen
 * meter. The first show, a new meter and a new file type lead to Propose, which gets a name from
 * AppCore, keeps it in m_proposal and selects it in the dialog. The kept proposal later tells an
 * untouched name from one the user typed. Without a meter there is no picker and nothing is
 * proposed.
 */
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

CDlgParProt::CDlgParProt(CQtDialogPass pass, bool openFileDialog, const QString& defaultExtension, const QString& initialName,
                         unsigned flags, const QString& filter, QWidget* owner, CUSM* meter)
    : CSparkFileDialog(pass, openFileDialog, defaultExtension, initialName, flags | OFN_HIDEREADONLY, filter, owner)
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
    // Only a grid layout has columns to line up with; under another layout the two widgets are not
    // placed.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_label, row, 0);
        grid->addWidget(m_combo, row, 1);
    }
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CDlgParProt::OnMeterChanged);
}

void CDlgParProt::showEvent(QShowEvent* e)
{
    // Only at the first show, because a later one would overwrite the name the user has entered
    // since.
    if (!m_proposed && m_combo) {
        m_proposed = true;
        Propose(TypedOrDefaultExtension());
    }
    CSparkFileDialog::showEvent(e);
}

QString CDlgParProt::NameFieldText() const
{
    // The object name that Qt gives the name field of its own file dialog. If there is no such
    // field, the name counts as empty.
    if (const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return edit->text();
    return QString();
}

QString CDlgParProt::TypedOrDefaultExtension() const
{
    const QString typed = QFileInfo(NameFieldText()).suffix();
    return typed.isEmpty() ? m_defaultExt : typed;
}

QString CDlgParProt::ProposeFileName() const
{
    return ProposalFor(TypedOrDefaultExtension()).FileName();
}

CNewFileName CDlgParProt::ProposalFor(const QString& extension) const
{
    if (!m_selectedMeter || !AppCore())
        return {};
    return AppCore()->MakeNewFileName(namePrefix, m_selectedMeter->GetName(), {}, extension, AppCore()->GetUserDataDir());
}

void CDlgParProt::Propose(const QString& extension)
{
    m_proposal = ProposalFor(extension);
    selectFile(m_proposal.FileName());
}

void CDlgParProt::OnMeterChanged()
{
    m_selectedMeter = m_combo->GetSelectedUsm();
    Propose(TypedOrDefaultExtension());
}

// Another file type changes the extension that is added to a name without one, and that
// of a proposed name.
void CDlgParProt::OnFilterSelected(const QString& filter)
{
    // Captures the extension of the first pattern: "Text (*.csv *.txt)" gives csv, while "(*.*)"
    // does not match and changes nothing.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    if (!match.hasMatch())
        return;
    m_defaultExt = match.captured(1);
    setDefaultSuffix(m_defaultExt);
    // A name that differs from the last proposal is the user's own and stays.
    if (m_combo && NameFieldText() == m_proposal.FileName())
        Propose(m_defaultExt);
}
