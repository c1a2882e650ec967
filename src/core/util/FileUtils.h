#pragma once
// Files and folders: existence and times, folder creation, listing and searching, names
// for temporary files, the trash, the writability check before overwriting, and opening
// a document with its associated program.
#include "core/util/ReadableFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

// True when at least one file or folder matches the path; the file part may hold the
// wildcards * and ?.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Seconds since 1970 of the last change; 0 when the status cannot be read.
std::int64_t GetFileModTime(const QString& path);
// Whether both names lead to one file that is there (on a file system without case, also
// two names that differ only in case).
bool IsSameFile(const QString& a, const QString& b);
// Whether the name still leads to the open file itself, not through a link: another process
// may have put a new file under it meanwhile.
bool IsOpenFileAt(int handle, const QString& path);

// Gives the file a name that nothing holds, by the system's rename alone: it moves the name,
// never the file's bytes (Qt's rename copies the file where the system's fails, opening
// whatever the name leads to), and never replaces what took the new name meanwhile. False,
// with errno, otherwise (EEXIST where the new name is taken).
bool RenameFile(const QString& from, const QString& to);

// Creates the folder part of the path with all missing parents; true when it exists
// afterwards. A path without a folder part gives false.
bool CreateFolderForFile(const QString& path);
// Appends the names of the folder's direct subfolders, sorted by name.
void ListSubfolders(const QString& folder, QStringList& names);
// The names in a folder (files and folders) that match a pattern of * and ?, sorted.
QStringList ListMatches(const QString& folder, const QString& pattern);

// A new, empty file in the temporary folder whose name ends with "." + extension, made
// readable by its owner only; the caller writes it. Empty when none could be made.
QString MakeTempFileName(const QString& extension);
// Moves every path to the trash; true when all of them went. Those that stayed, each as
// "<path>: <reason>", in failed when given.
bool DeleteToRecycleBin(const QStringList& paths, QStringList* failed = nullptr);

// Moves a file aside as "<path><suffix>", or "<path><suffix>.2", ".3", ... when earlier
// copies are there: an earlier copy is never replaced. Returns the new path, empty when the
// file could not be moved.
QString KeepFileAside(const QString& path, const QString& suffix);
// A file that did not load, kept aside as "<path>.damaged" (numbered as above).
QString KeepDamagedFile(const QString& path);
// The warning that names the file that did not load and the copy kept of it, after the
// reason it was refused unread when there is one.
QString DamagedFileMessage(const QString& path, const QString& aside, const QString& refusal = {});
// The warning for a file that is there but could not be read at all (core/util/ReadableFile.h):
// it may be whole, so it is neither kept aside as damaged nor written over.
QString UnreadFileMessage(const QString& path, const sReadRefusal& refusal);

// Searches files matching pattern below folder: the subfolders first (depth levels deep),
// then the folder itself. Every match adds 1 to totalCount; the folder whose own matches
// exceed bestCount becomes bestFolder. Returns the last match in the folder itself, else
// the last hit of its subfolders, else an empty text. Callers accept it only when
// totalCount is exactly 1.
QString FindFileRecursive(int& totalCount, int& bestCount, QString& bestFolder, const QString& folder,
                          int depth, const QString& pattern);

// Makes sure the file can be written before the caller overwrites it, without changing
// it: while it cannot be opened for writing the user is asked to close it (Retry/Cancel).
// False when the user gave up. What no save may write into (core/util/SaveFile.h) is left
// to the writer, which refuses it with its reason.
bool CheckFileNotOpen(const QString& path);
