/*
 * Asks for the folder, file-name pattern and overwrite choice of a recording. The caller fills the
 * fields with SetValues, runs the dialog and reads the getters after it was accepted; nothing is
 * stored here. The checks sit in accept, so a dialog that closes with OK has passed the pattern
 * check, while Cancel skips them all.
 */
#include "gui/widgets/rawsignal/DlgRawDataRecord.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CDlgRawDataRecord::CDlgRawDataRecord(const QString& meterName, QWidget* parent)
    : QDialog(parent)
    , m_meterName(meterName)
    , m_folder(new CSparkColorEdit(this))
    , m_pattern(new CSparkColorEdit(this))
    , m_overwrite(new QCheckBox(LoadLangString(IDS_RAW_OVERWRITE), this))
{
    setWindowTitle(LoadLangString(IDS_RAW_RECORD_CAPTION));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(LoadLangString(IDS_RAW_DIRECTORY), this), 0, 0);
    layout->addWidget(m_folder, 0, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(new QLabel(LoadLangString(IDS_RAW_PATTERN), this), 1, 0);
    layout->addWidget(m_pattern, 1, 1);
    layout->addWidget(new QLabel(QString::fromUtf16(RAW_FILE_EXTENSION), this), 1, 2);
    QString help = LoadLangString(IDS_RAW_PLACEHOLDERS) + QStringLiteral(":\n");
    // Each help text gets its own line; trimmed() below drops the newline after the last one,
    // which would add an empty line to the label.
    for (unsigned id : {IDS_RAW_HELP_NAME, IDS_RAW_HELP_COUNTER, IDS_RAW_HELP_DATE, IDS_RAW_HELP_TIME, IDS_RAW_HELP_MORE})
        help += LoadLangString(id) + QLatin1Char('\n');
    layout->addWidget(new QLabel(help.trimmed(), this), 2, 1);
    layout->addWidget(m_overwrite, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    layout->addWidget(buttons, 4, 0, 1, 3);
    // OK goes to this class's accept, which can return without closing the dialog. Cancel goes
    // straight to QDialog::reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgRawDataRecord::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CDlgRawDataRecord::Browse);
}

void CDlgRawDataRecord::SetValues(const QString& folder, const QString& pattern, bool overwrite)
{
    m_folder->setText(folder);
    m_pattern->setText(pattern);
    m_overwrite->setChecked(overwrite);
}

QString CDlgRawDataRecord::GetFolder() const { return m_folder->text(); }

QString CDlgRawDataRecord::GetPattern() const { return m_pattern->text(); }

bool CDlgRawDataRecord::GetOverwrite() const { return m_overwrite->isChecked(); }

void CDlgRawDataRecord::Browse()
{
    QString path;
    const QString title = LoadLangString(IDS_RAW_DIRECTORY);
    // The chooser starts from the folder now in the field, and the field changes only when a
    // folder was chosen.
    if (BrowseForFolder(this, path, m_folder->text(), title, title))
        m_folder->setText(path);
}

void CDlgRawDataRecord::accept()
{
    const QString folder = m_folder->text();
    // The three conditions run in order: an existing folder asks nothing, and mkdir is tried only
    // after a Yes. After a No the check moves on to the pattern with the folder still missing.
    // mkdir makes one level only, so for a/b with a missing it fails, the warning comes and the
    // dialog stays open.
    if (!QDir(folder).exists()
        && ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_RAW_CREATE_FOLDER), folder) == IDYES
        && !QDir().mkdir(folder)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_RAW_CREATE_FOLDER_FAILED), folder);
        m_folder->setFocus();
        return;
    }
    // The pattern is tried with the meter's name and the present time, the same kinds of input a
    // recording later gives for its files. This comes after the folder step, so a folder just
    // created remains even if the pattern is refused.
    const ERawPatternError error = ValidateFileNamePattern(m_pattern->text(), m_meterName, Clock::NowSecs());
    if (error != ERawPatternError::None) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s:\n%s", LoadLangString(IDS_RAW_PATTERN),
                          RawPatternErrorText(error));
        m_pattern->setFocus();
        return;
    }
    QDialog::accept();
}
