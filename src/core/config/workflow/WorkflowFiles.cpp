/*
 * Finds workflow files by their content and copies the shipped ones to another folder.
 * ShippedWorkflowDir picks the source folder that InstallShippedWorkflows can then copy from.
 * Searching and copying use the same size limit as the XML loader.
 */
#include "core/config/workflow/WorkflowFiles.h"

#include "core/config/workflow/WorkflowFile.h"
#include "core/util/LogCategories.h"
#include "core/util/SaveFile.h"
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
        // Lists the folder itself only, not its subfolders.
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Unsorted);
        for (const QFileInfo& file : files) {
            // The mark has no closing bracket, so a root with attributes matches too. This is only
            // a text test; ParseWorkflow judges the real root.
            if (!FindLineInFile(file.filePath(), MARK, WORKFLOW_XML_LIMITS.maxBytes))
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
    // The English folder is returned without a test that it exists.
    return QFileInfo(own).isDir() ? own : programDir + u'/' + WORKFLOW_FILE_PREFIX + QStringLiteral("en");
}

int InstallShippedWorkflows(const QString& shippedDir, const QString& target)
{
    int copied = 0;
    const QDir from(shippedDir);
    QDirIterator files(shippedDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // Keeps the subfolders: "sub/a.xml" below the shipped folder becomes "sub/a.xml" below
        // target.
        const QString destination = target + u'/' + from.relativeFilePath(source);
        // A user's edited copy survives a repeated run, while a deleted one is copied again.
        if (QFileInfo::exists(destination))
            continue;
        // Only what may be read is copied, as it reads: a link to a device would fill the copy
        // without end. The copy is made anew, so a read-only installation's stays editable.
        CReadableFile file(source);
        if (!OpenFileToRead(file, WORKFLOW_XML_LIMITS.maxBytes))
            continue;
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()) || !SaveWholeFile(destination, file.data())) {
            // A failed copy is logged and not counted, and the remaining files still get their
            // turn.
            qCWarning(lcWorkflow) << "cannot copy the shipped workflow" << source << "to" << destination;
            continue;
        }
        ++copied;
    }
    return copied;
}
