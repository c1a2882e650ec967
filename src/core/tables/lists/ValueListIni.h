#pragma once
// The older text form of the user's value lists, "usrlist.ini", read once and never written:
// a line that starts with a blank holds one macro for the selected meter; every other line,
// an empty one too, starts a new list titled by it (a leading 0x01 removed).
#include "core/tables/lists/ValueListXml.h"

#include <QString>

// Appends the lists of the file to target and returns how many. Lists without entries and
// lists titled like a list already in target are dropped; unknown macros are skipped. A
// read error is shown, and the lists read before it are kept.
int ReadValueListsIni(const QString& path, ValueListArray& target);
