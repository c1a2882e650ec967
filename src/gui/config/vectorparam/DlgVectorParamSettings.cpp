/*
 * Shows the settings of the body data search and the output folders for editing, and hands them
 * back only on OK. SetSettings comes first, because OnInitDialog fills the controls from the
 * working copy it takes. Each folder button changes the working copy at once, while the search
 * depth stays in its list until accept collects it. Cancel runs the base class's reject, so the
 * caller's settings keep their old values.
 */
#include "gui/config/vectorparam/DlgVectorParamSettings.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/VectorparamTextIds.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize DIALOG_SIZE_DLU(670, 138);

struct sControlText
{
    int control;
    unsigned text;
};
// Controls that take their text from the language table. The folder buttons are not listed and
// keep their dots in every language.
constexpr sControlText CONTROL_TEXTS[] = {
    {CDlgVectorParamSettings::IDC_BASE_DIR_LABEL, IDS_VP_BASE_DIR},
    {CDlgVectorParamSettings::IDC_DEPTH_LABEL, IDS_VP_SEARCH_DEPTH},
    {CDlgVectorParamSettings::IDC_DOCU_DIR_LABEL, IDS_VP_DOCU_DIR},
    {CDlgVectorParamSettings::IDC_PARAM_DIR_LABEL, IDS_VP_PARAM_DIR},
    {CDlgVectorParamSettings::IDC_OK, IDS_OK},
    {CDlgVectorParamSettings::IDC_CANCEL, IDS_CANCEL},
};

} // namespace

// Builds the controls without texts or values; OnInitDialog supplies both.
CDlgVectorParamSettings::CDlgVectorParamSettings()
    : CDlgBase(IDD, nullptr)
    , m_depth(WithCtrlId(new CSparkColorCombo(this), IDC_DEPTH))
{
    m_depth->setEditable(false);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one line of label, edit and button and moves row on, so the order of the calls is the
    // order on screen.
    auto folderRow = [&](int labelId, int editId, int buttonId) {
        grid->addWidget(WithCtrlId(new QLabel(this), labelId), row, 0);
        auto* edit = WithCtrlId(new CSparkColorEdit(this), editId);
        // Read-only, so a folder can only come from the chooser.
        edit->setReadOnly(true);
        grid->addWidget(edit, row, 1);
        auto* choose = WithCtrlId(new QPushButton(QStringLiteral("..."), this), buttonId);
        // Keeps Enter with the OK button even when this button has the focus.
        choose->setAutoDefault(false);
        grid->addWidget(choose, row, 2);
        ++row;
    };
    folderRow(IDC_BASE_DIR_LABEL, IDC_BASE_DIR, IDC_CHOOSE_BASE_DIR);
    grid->addWidget(WithCtrlId(new QLabel(this), IDC_DEPTH_LABEL), row, 0);
    grid->addWidget(m_depth, row++, 1, Qt::AlignLeft);
    folderRow(IDC_DOCU_DIR_LABEL, IDC_DOCU_DIR, IDC_CHOOSE_DOCU_DIR);
    folderRow(IDC_PARAM_DIR_LABEL, IDC_PARAM_DIR, IDC_CHOOSE_PARAM_DIR);
    grid->setColumnStretch(1, 1);

    auto* ok = WithCtrlId(new QPushButton(this), IDC_OK);
    auto* cancel = WithCtrlId(new QPushButton(this), IDC_CANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));

    connect(ok, &QPushButton::clicked, this, &CDlgVectorParamSettings::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgVectorParamSettings::reject);
    // The folder buttons were made inside the lambda above and are found again by id, so this has
    // to follow the folderRow calls.
    connect(qobject_cast<QPushButton*>(FindCtrl(this, IDC_CHOOSE_BASE_DIR)), &QPushButton::clicked, this,
            &CDlgVectorParamSettings::OnChooseBaseDir);
    connect(qobject_cast<QPushButton*>(FindCtrl(this, IDC_CHOOSE_DOCU_DIR)), &QPushButton::clicked, this,
            &CDlgVectorParamSettings::OnChooseDocuDir);
    connect(qobject_cast<QPushButton*>(FindCtrl(this, IDC_CHOOSE_PARAM_DIR)), &QPushButton::clicked, this,
            &CDlgVectorParamSettings::OnChooseParamDir);
}

// The pointer is kept until accept writes through it, so the object must outlive the dialog's run.
// It must not be null, as it is read here.
void CDlgVectorParamSettings::SetSettings(CVectorParamSettings* settings)
{
    m_settings = settings;
    m_work.Assign(*settings);
}

QLineEdit* CDlgVectorParamSettings::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(FindCtrl(const_cast<CDlgVectorParamSettings*>(this), id));
}

bool CDlgVectorParamSettings::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    for (int depth = 0; depth <= MAX_DEPTH; ++depth)
        m_depth->addItem(QString::number(depth), depth);
    // A depth the list does not offer stays in force as an item of its own until the user
    // chooses another.
    if (m_work.depth < 0 || m_work.depth > MAX_DEPTH)
        m_depth->addItem(QString::number(m_work.depth), m_work.depth);
    // Depths 0 to 5 sit at the index of the same number; a depth of 8 was appended above and is
    // found at index 6.
    m_depth->setCurrentIndex(m_depth->findData(m_work.depth));
    SetTexts();
    Edit(IDC_BASE_DIR)->setText(m_work.baseDir);
    Edit(IDC_DOCU_DIR)->setText(m_work.docuDir);
    Edit(IDC_PARAM_DIR)->setText(m_work.paramDir);
    SkinButtons();
    return true;
}

// Runs at the start and again at each language change, so it touches texts only and leaves the
// entered values alone.
void CDlgVectorParamSettings::SetTexts()
{
    setWindowTitle(LoadLangString(IDS_VP_SETTINGS_CAPTION));
    for (const sControlText& entry : CONTROL_TEXTS) {
        QWidget* control = FindCtrl(this, entry.control);
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(LoadLangString(entry.text));
        else if (auto* button = qobject_cast<QPushButton*>(control))
            button->setText(LoadLangString(entry.text));
    }
}

bool CDlgVectorParamSettings::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        return true;
    }
    return CDlgBase::event(e);
}

// The folder is a member of the working copy passed by reference; it changes only when the chooser
// returns with a choice.
bool CDlgVectorParamSettings::ChooseFolder(QString& folder, int editId)
{
    // Without a folder the user's data folder is the natural place to start.
    const QString start = folder.isEmpty() ? AppCore()->GetUserDataDir() : folder;
    QString chosen;
    const bool ok = BrowseForFolder(this, chosen, start, LoadLangString(IDS_VP_CHOOSE_FOLDER), {});
    if (ok)
        folder = chosen;
    Edit(editId)->setText(ok ? chosen : start);
    return ok;
}

// A new base folder also becomes the last body data folder; a cancelled choice leaves both members
// as they were.
void CDlgVectorParamSettings::OnChooseBaseDir()
{
    if (ChooseFolder(m_work.baseDir, IDC_BASE_DIR))
        m_work.lastBodyDataDir = m_work.baseDir;
}

void CDlgVectorParamSettings::OnChooseDocuDir()
{
    ChooseFolder(m_work.docuDir, IDC_DOCU_DIR);
}

void CDlgVectorParamSettings::OnChooseParamDir()
{
    ChooseFolder(m_work.paramDir, IDC_PARAM_DIR);
}

// The documentation and parameter folders are not read here, as ChooseFolder has already put them
// into the working copy.
void CDlgVectorParamSettings::accept()
{
    m_work.baseDir = m_work.lastBodyDataDir = Edit(IDC_BASE_DIR)->text();
    // With no item selected the index is -1 and the depth stays as it was.
    if (m_depth->currentIndex() >= 0)
        m_work.depth = m_depth->currentData().toInt();
    if (m_settings)
        m_settings->Assign(m_work);
    // Comes last, so that the caller finds its settings updated when the dialog ends.
    CDlgBase::accept();
}
