/*
 * Binds the generic definition store to value lists and offers it to the program as plain
 * functions. The traits supply the element type, the messages, the XML and text readers, the
 * writer and the file paths; each public function that works on the lists forwards to the store
 * built from them. All of them name the same store type and so work on the same lists. The path
 * functions do not use the store and can be called on their own.
 */
#include "core/tables/lists/ValueListStore.h"

#include "core/app/OwnFiles.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/DefinitionStore.h"
#include "core/tables/lists/ValueListIni.h"

namespace {

// What the store needs to know about value lists. The signatures are those the template calls, so
// a change here has to fit TDefinitionStore.
struct sValueListTraits
{
    using List = sValueList;
    static constexpr unsigned REPLACED = WM_APP_VALUE_LIST_REPLACED;
    static constexpr unsigned CHANGED = WM_APP_VALUE_LISTS_CHANGED;
    static constexpr int CHOSEN_SCOPE = SCOPE_CHOSEN;

    static std::vector<CListEntry>& Entries(sValueList& list) { return list.entries; }
    static int Read(const xmlNode* root, ValueListArray& target, int kind, int* skipped)
    {
        return ReadValueListsXml(root, target, kind, skipped);
    }
    static xmlNode* Build(const ValueListArray& lists, int kind) { return BuildValueListsElement(lists, kind); }
    static constexpr const char* ROOT = VALUE_LISTS_ROOT;
    static constexpr const char* TITLE_ATTRIBUTE = VALUE_LIST_TITLE_ATTRIBUTE;
    static std::optional<QString> TitleOf(const xmlNode* node) { return ValueListElementTitle(node); }
    // The unnamed message argument is not filled, because ReadValueListsIni shows its read errors
    // itself.
    static int ReadIni(const QString& path, ValueListArray& target, QString*) { return ReadValueListsIni(path, target); }
    static QString DefPath() { return GetDefListPath(); }
    static QString UsrPath() { return GetUsrListPath(); }
    static QString IniPath() { return GetUsrListIniPath(); }
    // Points at the setting itself, not at a copy, so writing through it changes the remembered
    // title. Null without an application core.
    static QString* Remembered() { return AppCore() ? &AppCore()->Settings().defaultList : nullptr; }
};

using ValueListStore = TDefinitionStore<sValueListTraits>;

} // namespace

const ValueListArray& GetValueLists() { return ValueListStore::All(); }

void AcquireValueLists() { ValueListStore::Acquire(); }

void ReleaseValueLists() { ValueListStore::Release(); }

int GetValueListWindowCount() { return ValueListStore::WindowCount(); }

// The path is not used; the lists come from the element alone.
bool ReadSiteValueLists(const xmlNode* element, const QString&) { return ValueListStore::ReadSite(element); }

xmlNode* BuildValueListsXml(int kind) { return ValueListStore::Build(kind); }

xmlNode* BuildSiteValueListsXml() { return ValueListStore::Build(LIST_SITE); }

void ClearSiteValueLists() { ValueListStore::ClearSite(); }

void SaveValueLists(int kind) { ValueListStore::Save(kind); }

// The replacement is taken by value, so the caller has given it up even when the result is false.
bool ReplaceValueList(sValueList* old, std::unique_ptr<sValueList> replacement)
{
    return ValueListStore::Replace(old, std::move(replacement));
}

void RemoveUsmFromValueLists(const CUSM* meter) { ValueListStore::RemoveUsm(meter); }

void SetRememberedListTitle(const sValueList* list) { ValueListStore::SetRemembered(list); }

sValueList* FindRememberedValueList(bool fallback) { return ValueListStore::FindRemembered(fallback); }

// Like the two paths below, empty while there is no application core. This file lies in the
// program folder, the user's two in the settings folder.
QString GetDefListPath()
{
    return AppCore() ? AppCore()->GetProgramDir() + QStringLiteral("/deflist.xml") : QString();
}

QString GetUsrListPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + u'/' + QString::fromUtf16(VALUE_LISTS_FILE) : QString();
}

QString GetUsrListIniPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + u'/' + QString::fromUtf16(VALUE_LISTS_OLD_FILE) : QString();
}
