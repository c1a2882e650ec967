#include "core/tables/lists/ValueListStore.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/ValueListIni.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/WidgetsAxisTextIds.h"

#include <QSet>
#include <algorithm>

namespace {

struct sStore
{
    ValueListArray lists;
    int windows = 0;
    bool programListsLoaded = false;
};

sStore& Store()
{
    static sStore store;
    return store;
}

void Broadcast(unsigned message, const sValueList* old = nullptr, const sValueList* replacement = nullptr)
{
    if (AppCore())
        AppCore()->SendMessageToAllFrames(message, reinterpret_cast<std::uintptr_t>(old),
                                          reinterpret_cast<std::intptr_t>(replacement));
}

QString& RememberedTitle()
{
    static QString none;
    return AppCore() ? AppCore()->Settings().defaultList : none;
}

void LoadProgramLists()
{
    ValueListArray& lists = Store().lists;
    if (XmlNodeOwner root{XmlLoadFile(GetDefListPath(), nullptr, false)})
        ReadValueListsXml(root.get(), lists, LIST_PREDEFINED);
    int n = 0;
    if (XmlNodeOwner root{XmlLoadFile(GetUsrListPath(), nullptr, false)})
        n = ReadValueListsXml(root.get(), lists, LIST_USER);
    Store().programListsLoaded = true;
    // The older text file is converted once; it stays where it is.
    if (n == 0 && ReadValueListsIni(GetUsrListIniPath(), lists) > 0)
        SaveValueLists(LIST_USER);
}

void FreeProgramLists()
{
    std::erase_if(Store().lists, [](const auto& list) { return list->kind != LIST_SITE; });
    Store().programListsLoaded = false;
}

} // namespace

const ValueListArray& GetValueLists()
{
    return Store().lists;
}

void AcquireValueLists()
{
    if (Store().windows++ == 0)
        LoadProgramLists();
}

void ReleaseValueLists()
{
    if (Store().windows > 0 && --Store().windows == 0)
        FreeProgramLists();
}

int GetValueListWindowCount()
{
    return Store().windows;
}

bool ReadSiteValueLists(const xmlNode* element, const QString&)
{
    ValueListArray& lists = Store().lists;
    QSet<QString> present;
    for (const auto& list : lists) {
        if (list->kind == LIST_SITE)
            present.insert(list->title);
    }
    ValueListArray read;
    int skipped = 0;
    ReadValueListsXml(element, read, LIST_SITE, &skipped);
    for (auto& list : read) {
        if (!present.contains(list->title))
            lists.push_back(std::move(list));
    }
    return skipped == 0;
}

xmlNode* BuildValueListsXml(int kind)
{
    return BuildValueListsElement(Store().lists, kind);
}

xmlNode* BuildSiteValueListsXml()
{
    return BuildValueListsXml(LIST_SITE);
}

void ClearSiteValueLists()
{
    std::erase_if(Store().lists, [](const auto& list) { return list->kind == LIST_SITE; });
}

void SaveValueLists(int kind)
{
    if (kind == LIST_SITE) {
        if (AppCore())
            AppCore()->SaveSiteFile();
        return;
    }
    // Without its lists loaded the user's file would be written empty.
    if (kind != LIST_USER || !Store().programListsLoaded)
        return;
    const QString path = GetUsrListPath();
    if (!XmlSaveFile(path, BuildValueListsXml(LIST_USER)))
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s: %s", LoadLangString(IDS_WRITE_ERROR), path);
}

void ReplaceValueList(sValueList* old, std::unique_ptr<sValueList> replacement)
{
    sValueList* added = replacement.get();
    if ((!old && !added) || IsPredefinedList(old))
        return;
    Broadcast(WM_APP_VALUE_LIST_REPLACED, old, added);
    if (old && FindRememberedValueList(false) == old)
        RememberedTitle() = added ? added->title : QString();
    ValueListArray& lists = Store().lists;
    const int kind = old ? old->kind : added->kind;
    const auto slot = std::find_if(lists.begin(), lists.end(), [old](const auto& list) { return list.get() == old; });
    if (!old)
        lists.push_back(std::move(replacement));
    else if (slot != lists.end() && added)
        *slot = std::move(replacement);
    else if (slot != lists.end())
        lists.erase(slot);
    SaveValueLists(kind);
    Broadcast(WM_APP_VALUE_LISTS_CHANGED);
}

void RemoveUsmFromValueLists(const CUSM* meter)
{
    ValueListArray& lists = Store().lists;
    for (auto it = lists.end(); it != lists.begin();) {
        --it;
        sValueList& list = **it;
        if (list.scope != SCOPE_CHOSEN)
            continue;
        std::erase_if(list.entries, [meter](const CListEntry& e) { return e.which == FIXED_USM && e.meter == meter; });
        if (!list.entries.empty())
            continue;
        // Windows let go of the list before it is gone.
        Broadcast(WM_APP_VALUE_LIST_REPLACED, &list, nullptr);
        it = lists.erase(it);
    }
}

void SetRememberedListTitle(const sValueList* list)
{
    RememberedTitle() = list ? list->title : QString();
}

sValueList* FindRememberedValueList(bool fallback)
{
    const ValueListArray& lists = Store().lists;
    const QString& title = RememberedTitle();
    for (const auto& list : lists) {
        if (list->title == title)
            return list.get();
    }
    return fallback && !lists.empty() ? lists.front().get() : nullptr;
}

QString GetDefListPath()
{
    return AppCore() ? AppCore()->GetProgramDir() + QStringLiteral("/deflist.xml") : QString();
}

QString GetUsrListPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + QStringLiteral("/usrlist.xml") : QString();
}

QString GetUsrListIniPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + QStringLiteral("/usrlist.ini") : QString();
}
