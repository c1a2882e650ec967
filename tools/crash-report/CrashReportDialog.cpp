/*
 * Shows what a crash left behind and lets the user save it to a folder or open a mail about it.
 * The constructor reads the description once into m_info, and the file list, the mail button and
 * both actions work from that copy. The contents of the files are not kept: the list only checks
 * them, and saving reads them again, so a file may change its fate between the two. Refusals are
 * shown as text in the window or in message boxes.
 */
#include "CrashReportDialog.h"

#include "core/app/crash/CrashFolder.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/CrashTextIds.h"
#include "core/util/QtDialogSettings.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

CCrashReportDialog::CCrashReportDialog(const QString& programName, const QString& crashFolder, QWidget* parent)
    : QDialog(parent)
    , m_programName(programName)
    , m_crashFolder(crashFolder)
{
    sReadRefusal described;
    // If the description is refused, m_info stays empty. The window still opens with the log, but
    // the list then holds just the refusal and there is no mail button.
    ReadCrashReportInfo(crashFolder, m_info, &described);
    setWindowTitle(LoadLangString(IDS_CRASH_TITLE));
    resize(760, 560);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(Sprintf(LoadLangString(IDS_CRASH_INTRO), programName), this);
    // The program's name is the file's, whatever it holds: as rich text, a picture tag in it
    // would be opened by its name.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    layout->addWidget(new QLabel(LoadLangString(IDS_CRASH_LOG), this));
    const QString logPath = crashFolder + u'/' + QLatin1String(CRASH_LOG_NAME);
    sReadRefusal unread;
    const QString logText = ReadCrashLog(logPath, &unread);
    // A refusal takes the place of the log's text. A log that can be read but lacks its byte-order
    // mark leaves the field empty.
    auto* log = new QPlainTextEdit(unread ? ReadRefusalMessage(logPath, unread) : logText, this);
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(log, 1);

    // Each file that is there; one that cannot be read says why it is left out.
    layout->addWidget(new QLabel(LoadLangString(IDS_CRASH_ATTACHMENTS), this));
    auto* files = new QListWidget(this);
    if (described)
        files->addItem(ReadRefusalMessage(crashFolder + u'/' + QLatin1String(CRASH_INI_NAME), described));
    for (const sCrashAttachment& file : CrashReportFiles(m_info)) {
        // The check reads the file to its end, so large attachments delay the opening of the
        // window. A missing file is passed over silently, while other refusals get a line with
        // their reason.
        const sReadRefusal refusal = CheckCrashReportFile(file.path);
        const QString name = QFileInfo(file.path).fileName();
        if (!refusal)
            files->addItem(Sprintf(u"%s (%s)", name, file.description));
        else if (refusal.kind != EReadRefusal::Missing)
            files->addItem(Sprintf(LoadLangString(IDS_CRASH_NOT_ATTACHED), name, file.description,
                                   ReadRefusalMessage(file.path, refusal)));
    }
    files->setMaximumHeight(120);
    layout->addWidget(files);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole do not close the window, so the user can save the report and then
    // write the mail.
    QPushButton* save = buttons->addButton(LoadLangString(IDS_CRASH_SAVE), QDialogButtonBox::ActionRole);
    connect(save, &QPushButton::clicked, this, &CCrashReportDialog::SaveReport);
    if (!m_info.address.isEmpty()) {
        QPushButton* mail =
            buttons->addButton(Sprintf(LoadLangString(IDS_CRASH_MAIL), m_info.name), QDialogButtonBox::ActionRole);
        connect(mail, &QPushButton::clicked, this, &CCrashReportDialog::WriteMail);
    }
    QPushButton* close = buttons->addButton(LoadLangString(IDS_CRASH_CLOSE), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CCrashReportDialog::SaveReport()
{
    // Null means that no chooser could be made, and nothing is saved then.
    const std::unique_ptr<QFileDialog> dialog = MakeQtDialog<QFileDialog>(this, this, LoadLangString(IDS_CRASH_SAVE));
    if (!dialog)
        return;
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString parent = dialog->selectedFiles().first();
    // The time goes down to the second, so later saves to the same place get folders of their own.
    // Only the last suffix is dropped: "a.b.exe" gives a name that begins with "a.b-".
    const QString folder = Sprintf(u"%s/%s-%s", parent, QFileInfo(m_programName).completeBaseName(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    // The crash's folder lies in the settings folder.
    const sOwnPlaces places{QFileInfo(m_crashFolder).absolutePath(), m_info.settingsFile, {}};
    QStringList refused;
    const QStringList written = SaveCrashReport(m_info, folder, places, refused);
    // Refused and written names are independent: if some files were refused and others saved, the
    // warning is followed by the success message.
    if (!refused.isEmpty())
        QMessageBox::warning(this, windowTitle(), refused.join(u'\n'));
    if (written.isEmpty())
        QMessageBox::warning(this, windowTitle(), Sprintf(LoadLangString(IDS_CRASH_NOT_SAVED), folder));
    else
        QMessageBox::information(this, windowTitle(), Sprintf(LoadLangString(IDS_CRASH_SAVED), folder));
}

// Reached only through the mail button, which exists only when the description gave an address.
// The link carries a subject and a body but no files, so the saved report has to be attached by
// hand.
void CCrashReportDialog::WriteMail()
{
    QUrl url(QStringLiteral("mailto:") + m_info.address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), Sprintf(LoadLangString(IDS_CRASH_SUBJECT), m_programName));
    query.addQueryItem(QStringLiteral("body"), LoadLangString(IDS_CRASH_BODY));
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}
