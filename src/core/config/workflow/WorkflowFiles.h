#pragma once
// Where workflow files are found, and the shipped workflows that the program folder holds
// for the users' own workflow folder.
#include <QString>
#include <QStringList>

// The workflow files of the folders, in the order given and, within a folder, in the order
// the file system lists them: every "*.xml" with a line that contains "<tqo".
struct sWorkflowFileList
{
    QStringList paths;
    QStringList titles; // file names without extension, in the order of paths
};
sWorkflowFileList FindWorkflowFilesIn(const QStringList& folders);

// The program folder's workflows of a language: "Workflows_" + code; languages without
// their own take the English ones.
QString ShippedWorkflowDir(const QString& programDir, const QString& languageCode);
// Copies every file below the shipped folder into target where it is missing (folders
// made as needed), never over a file that is there. Returns the number of files copied.
int InstallShippedWorkflows(const QString& shippedDir, const QString& target);
