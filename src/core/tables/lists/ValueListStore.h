#pragma once
// The application's value lists in one array that owns them: the site's lists (read with the
// site file, kept as long as the site), the predefined and the user's lists (loaded by the
// first list window, freed by the last), and lists added later. Lists change only through
// these functions, on the user-interface thread; every change of the set is announced with
// WM_APP_VALUE_LIST_REPLACED (old, new) before the old list goes and
// WM_APP_VALUE_LISTS_CHANGED after.
#include "core/tables/lists/ValueListXml.h"

#include <QString>
#include <memory>

class CUSM;

const ValueListArray& GetValueLists();

// The list windows: the first loads "deflist.xml" and "usrlist.xml" (converting
// "usrlist.ini" once when the latter holds no list), the last frees those lists again.
void AcquireValueLists();
void ReleaseValueLists();
int GetValueListWindowCount();

// The site file's "usrlist" element: its lists join the site's. A list titled like one the
// site already has is not added again (an import of the same lists). False when an entry
// had to be skipped, so that the caller keeps the file before writing it with less.
bool ReadSiteValueLists(const xmlNode* element, const QString& path);
// A new "usrlist" element, owned by the caller, with the lists of that kind.
xmlNode* BuildValueListsXml(int kind);
xmlNode* BuildSiteValueListsXml();
// The site's lists leave with the site.
void ClearSiteValueLists();

// Writes the store of that kind: the user's lists to "usrlist.xml", the site's lists with the
// site file. A failed write is shown, leaving the old file.
void SaveValueLists(int kind);
// Replaces old by replacement, deletes old (no replacement) or adds replacement (no old),
// keeps the remembered list, saves the store and tells every window. A save that failed is
// shown and changes nothing (false).
bool ReplaceValueList(sValueList* old, std::unique_ptr<sValueList> replacement);
// The meter's entries leave the lists that name meters; such a list left empty goes too.
// Nothing is saved: the caller saves the site file.
void RemoveUsmFromValueLists(const CUSM* meter);

// The list the user made the default (by its title, kept in the settings as "DefaultList").
void SetRememberedListTitle(const sValueList* list);
// The first list with the remembered title; without one the first list when fallback is set.
sValueList* FindRememberedValueList(bool fallback);

QString GetDefListPath();
QString GetUsrListPath();
QString GetUsrListIniPath();
