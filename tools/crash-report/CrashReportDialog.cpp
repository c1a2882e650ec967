#include "CrashReportDialog.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/CrashTextIds.h"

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
    ReadCrashReportInfo(crashFolder, m_info);
    setWindowTitle(LoadLangString(IDS_CRASH_TITLE));
    resize(760, 560);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(Sprintf(LoadLangString(IDS_CRASH_INTRO), programName), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    layout->addWidget(new QLabel(LoadLangString(IDS_CRASH_LOG), this));
    auto* log = new QPlainTextEdit(ReadCrashLog(crashFolder + QStringLiteral("/ERRORLOG.TXT")), this);
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(log, 1);

    layout->addWidget(new QLabel(LoadLangString(IDS_CRASH_ATTACHMENTS), this));
    auto* files = new QListWidget(this);
    for (const sCrashAttachment& attachment : m_info.attachments) {
        if (QFileInfo::exists(attachment.path))
            files->addItem(Sprintf(u"%s (%s)", QFileInfo(attachment.path).fileName(), attachment.description));
    }
    files->setMaximumHeight(120);
    layout->addWidget(files);

    auto* buttons = new QDialogButtonBox(this);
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
    const QString parent = QFileDialog::getExistingDirectory(this, LoadLangString(IDS_CRASH_SAVE));
    if (parent.isEmpty())
        return;
    const QString folder = Sprintf(u"%s/%s-%s", parent, QFileInfo(m_programName).completeBaseName(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    if (SaveCrashReport(m_info, folder).isEmpty())
        QMessageBox::warning(this, windowTitle(), Sprintf(LoadLangString(IDS_CRASH_NOT_SAVED), folder));
    else
        QMessageBox::information(this, windowTitle(), Sprintf(LoadLangString(IDS_CRASH_SAVED), folder));
}

void CCrashReportDialog::WriteMail()
{
    QUrl url(QStringLiteral("mailto:") + m_info.address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), Sprintf(LoadLangString(IDS_CRASH_SUBJECT), m_programName));
    query.addQueryItem(QStringLiteral("body"), LoadLangString(IDS_CRASH_BODY));
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}
