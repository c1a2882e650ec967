#include "core/config/workflow/WorkflowFiles.h"

#include "core/config/workflow/WorkflowFile.h"
#include "core/util/LogCategories.h"
#include "core/util/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString WORKFLOW_FILE_PREFIX = QStringLiteral("Workflows_");
const QString MARK = QStringLiteral("<tqo");

} // namespace

sWorkflowFileList FindWorkflowFilesIn(const QStringList& folders)
{
    sWorkflowFileList list;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Unsorted);
        for (const QFileInfo& file : files) {
            if (!FindLineInFile(file.filePath(), MARK, nullptr, WORKFLOW_XML_LIMITS.maxBytes))
                continue;
            list.paths << file.filePath();
            list.titles << file.completeBaseName();
        }
    }
    return list;
}

QString ShippedWorkflowDir(const QString& programDir, const QString& languageCode)
{
    const QString own = programDir + u'/' + WORKFLOW_FILE_PREFIX + languageCode;
    return QFileInfo(own).isDir() ? own : programDir + u'/' + WORKFLOW_FILE_PREFIX + QStringLiteral("en");
}

int InstallShippedWorkflows(const QString& shippedDir, const QString& target)
{
    int copied = 0;
    const QDir from(shippedDir);
    QDirIterator files(shippedDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString destination = target + u'/' + from.relativeFilePath(source);
        // Only what may be read is copied: a link to a device would fill the copy without end.
        if (QFileInfo::exists(destination) || CheckFileToRead(source, WORKFLOW_XML_LIMITS.maxBytes))
            continue;
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()) || !QFile::copy(source, destination)) {
            qCWarning(lcWorkflow) << "cannot copy the shipped workflow" << source << "to" << destination;
            continue;
        }
        // A copy of a read-only installation stays editable for its user.
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
        ++copied;
    }
    return copied;
}
