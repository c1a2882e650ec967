#pragma once
// The name of a file made from a site or meter name: trimmed, with every character a file
// name may not hold (and a leading dot) replaced by '_'. Names come from users, site files
// and the command line, so a name can never reach outside its folder.
#include <QString>

// Room for the longest file made of a name: the lock file's prefix before it, a damaged
// copy's suffix after it, within the file system's 255 bytes.
constexpr int MAX_NAME_FILE_BYTES = 150;

QString FileNameOfName(const QString& name);
// True when the files made of the name would be too long; such names are refused
// wherever they enter.
bool IsNameTooLongForFiles(const QString& name);
