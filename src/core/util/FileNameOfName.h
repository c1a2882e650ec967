#pragma once
// The name of a file made from a site or meter name: trimmed, with every character a file
// name may not hold (and a leading dot) replaced by '_'. Names come from users, site files
// and the command line, so a name can never reach outside its folder.
#include <QString>

QString FileNameOfName(const QString& name);
