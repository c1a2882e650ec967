/*
 * Asks for the target file and the raster of a recording and keeps both for the caller to read.
 * The constructor builds the controls with their ids, then runs OnInitDialog, which finds the
 * labels by these ids and fills in the texts and the proposed name. OnBrowse only replaces the
 * text of the file field; the checks are made in OnOK, which writes m_path and m_raster once both
 * fields pass. A cancelled dialog therefore leaves the path empty and the raster as it was passed
 * in.
 */
#include "gui/tables/recording/DlgAufzeichnen.h"

#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr QSize DIALOG_SIZE_DLU(442, 82);
constexpr int RASTER_WIDTH_DLU = 24;

// Hands the control back in its own type, so that an id can be set within an initialiser or an
// addWidget call.
template <typename T> T* WithId(T* control, int id)
{
    SetCtrlId(control, id);
    return control;
}

} // namespace

CDlgAufzeichnen::CDlgAufzeichnen(QWidget* parent, const QString& caption, unsigned raster)
    : CDlgBase(IDD, parent)
    , m_defaultName(MakeValidFileName(caption))
    , m_raster(raster)
    , m_file(WithId(new CSparkColorEdit(this), IDC_FILE))
    , m_rasterEdit(WithId(new CSparkColorEdit(this), IDC_RASTER))
    , m_ok(WithId(new QPushButton(this), IDOK_BUTTON))
{
    auto* browse = WithId(new QPushButton(QStringLiteral("..."), this), IDC_BROWSE);
    auto* cancel = WithId(new QPushButton(this), IDCANCEL_BUTTON);
    m_ok->setDefault(true);
    m_rasterEdit->setFixedWidth(GetDialogTemplateSize(this, QSize(RASTER_WIDTH_DLU, 0)).width());

    auto* grid = new QGridLayout;
    grid->addWidget(WithId(new QLabel(this), IDC_FILE_LABEL), 0, 0);
    grid->addWidget(m_file, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(WithId(new QLabel(this), IDC_RASTER_LABEL), 1, 0);
    auto* rasterRow = new QHBoxLayout;
    rasterRow->addWidget(m_rasterEdit);
    rasterRow->addWidget(WithId(new QLabel(this), IDC_SECONDS));
    rasterRow->addStretch();
    grid->addLayout(rasterRow, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));

    connect(browse, &QPushButton::clicked, this, &CDlgAufzeichnen::OnBrowse);
    connect(m_ok, &QPushButton::clicked, this, &CDlgAufzeichnen::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgAufzeichnen::reject);
    // Has to come after the layout code, because it looks up the labels and the cancel button by
    // id. Called from the constructor, it runs this class's version even for a derived dialog.
    OnInitDialog();
}

bool CDlgAufzeichnen::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_RECORD_CAPTION));
    static_cast<QLabel*>(FindCtrl(this, IDC_FILE_LABEL))->setText(LoadLangString(IDS_RECORD_FILE));
    static_cast<QLabel*>(FindCtrl(this, IDC_RASTER_LABEL))->setText(LoadLangString(IDS_RECORD_RASTER));
    static_cast<QLabel*>(FindCtrl(this, IDC_SECONDS))->setText(LoadLangString(IDS_RECORD_SECONDS));
    m_ok->setText(LoadLangString(IDS_LISTS_OK));
    static_cast<QPushButton*>(FindCtrl(this, IDCANCEL_BUTTON))->setText(LoadLangString(IDS_LISTS_CANCEL));
    SkinButtons();
    const CAppCore* core = AppCore();
    // Without an application core there is no proposal and the file field stays empty.
    if (core) {
        m_proposal = core->MakeNewFileName({}, m_defaultName, {}, QStringLiteral("csv"), core->GetRememberedFolder(FOLDER_KEY));
        m_file->SetText(m_proposal.Path());
    }
    m_rasterEdit->SetText(QString::number(m_raster));
    return true;
}

void CDlgAufzeichnen::OnBrowse()
{
    const QString filter = FileFilter({IDS_FILTER_CSV});
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, false, QStringLiteral("csv"), m_file->text(),
                                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, this);
    // No dialog was made, so the file field keeps its text.
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_file->SetText(dialog.GetPathName());
    m_ok->setFocus();
}

void CDlgAufzeichnen::OnOK()
{
    QString path = m_file->text();
    // A bare name such as values.csv is put into the user-data folder; a name with either kind of
    // slash is taken as typed.
    if (!path.contains(u'/') && !path.contains(u'\\') && AppCore())
        path = AppCore()->GetUserDataDir() + u'/' + path;
    if (!IsValidFilePath(path)) {
        m_file->setFocus();
        return;
    }
    // Digits only, with blanks allowed around them: " 10 " passes, while "1.5", "-3" and an empty
    // field do not.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[0-9]+\\s*$"));
    bool ok = decimal.match(m_rasterEdit->text()).hasMatch();
    // The pattern sets no upper bound, so toUInt clears ok when the number does not fit:
    // 4294967296 fails here with a 32-bit unsigned. A 0 converts well and is caught by the test
    // for a raster below 1.
    const unsigned raster = ok ? m_rasterEdit->text().trimmed().toUInt(&ok) : 0;
    if (!ok || raster < 1) {
        m_rasterEdit->setFocus();
        return;
    }
    m_path = path;
    m_raster = raster;
    // OnInitDialog reads this folder back for the next proposal.
    if (AppCore())
        AppCore()->RememberFolder(FOLDER_KEY, GetFolderOfPath(path));
    accept();
}
