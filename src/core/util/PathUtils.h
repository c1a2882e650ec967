#pragma once
// Taking '/' paths apart and checking names that become file names. The folder part runs
// up to and including the last '/'; the extension is the text from the last point of the
// file part on; the file title lies between.
#include <QString>
#include <QStringView>

QString GetFileExtension(QStringView path);        // without its point; empty when none
QString GetFileNameOfPath(QStringView path);       // title and extension
QString GetFileTitleOfPath(QStringView path);      // title without extension
QString GetPathWithoutExtension(QStringView path); // folder part and title
// The folder part without its trailing '/': "/a/b.txt" gives "/a"; a file in the root
// gives "/" (the root keeps its slash); a bare name gives an empty text.
QString GetFolderOfPath(QStringView path);

// Not empty, none of \ / : * ? " < > | and no control character, and not "." or "..".
bool IsValidFileName(QStringView name);
// The folder part exists as a directory and the file part is a valid file name.
bool IsValidFilePath(QStringView path);
// A copy with every forbidden character replaced by '_' (a name of dots alone becomes
// underscores, so it can never climb a folder).
QString MakeValidFileName(QStringView text);

// The path with links and "." and ".." resolved; for a file that does not exist yet, its
// folder's such path with the file's name. Two paths of one file give the same text.
QString CanonicalFilePath(const QString& path);

// Removes one trailing '/' (the path separator), if there is one.
void RemoveTrailingBackslash(QString& path);
