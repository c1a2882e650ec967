#pragma once
// One application-wide store of value lists or of plot definitions: an array that owns them
// in the order they came (the site's with the site file, the predefined and the user's with
// the first window that lists them, added ones last), the count of those windows, the
// default by its title, and the changes every window is told of: the replacement announced
// before the old definition goes and the changed set after. The user's file is shared with
// another running program (core/tables/lists/DefinitionChanges.h): a save puts in only the
// definitions this program added, changed or removed, each only where the file still holds
// it as this program read it; where another program changed or removed it meanwhile, the
// file's definition takes the place of this program's and the user is told. A traits class
// names what differs: the definition type, its entries, the two messages, the files, their
// readers and writer, their root element and titles (and the attribute that holds them), and
// the setting that remembers the default.
#include "core/app/AppCore.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/tables/lists/ListHead.h"
#include "core/tables/lists/ListUsm.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/SharedFile.h"
#include "core/util/Xml.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/ListsTextIds.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class Traits>
class TDefinitionStore
{
public:
    using List = typename Traits::List;
    using Array = std::vector<std::unique_ptr<List>>;

    static const Array& All() { return Data().lists; }

    // The first window loads the predefined and the user's file, converting the older text
    // file once when the user's file holds nothing, and returns the conversion's problems;
    // the last window frees them again. A user's file that does not load whole is kept
    // aside (numbered after earlier copies) and the user told before anything is written.
    static QString Acquire()
    {
        return Data().windows++ == 0 ? LoadProgramLists() : QString();
    }
    static void Release()
    {
        if (Data().windows > 0 && --Data().windows == 0) {
            std::erase_if(Data().lists, [](const auto& list) { return list->kind != LIST_SITE; });
            Data().programLoaded = false;
            Data().userFileHeld = false;
            Data().changes.SetRead(nullptr);
        }
    }
    static int WindowCount() { return Data().windows; }

    // The site file's element: definitions titled like one of the site's are not added again
    // (an import of the same ones). False when an entry had to be skipped.
    static bool ReadSite(const xmlNode* element)
    {
        QSet<QString> present;
        for (const auto& list : Data().lists) {
            if (list->kind == LIST_SITE)
                present.insert(list->title);
        }
        Array read;
        int skipped = 0;
        Traits::Read(element, read, LIST_SITE, &skipped);
        for (auto& list : read) {
            if (!present.contains(list->title))
                Data().lists.push_back(std::move(list));
        }
        return skipped == 0;
    }
    static xmlNode* Build(int kind) { return Traits::Build(Data().lists, kind); }
    static void ClearSite()
    {
        std::erase_if(Data().lists, [](const auto& list) { return list->kind == LIST_SITE; });
    }

    // The site's definitions go with the site file, the user's changes into their file as
    // the disk holds it; a failed write is shown and leaves the old file (false).
    static bool Save(int kind)
    {
        const bool saved = Write(kind);
        CallSavedHook();
        TakeLeftOutFromFile();
        return saved;
    }

    // Takes the change only when its file took it: a failed save is shown and leaves the
    // definitions as they were (false), so that the editor that made the change stays open.
    static bool Replace(List* old, std::unique_ptr<List> replacement)
    {
        List* added = replacement.get();
        if ((!old && !added) || IsPredefinedList(old))
            return true;
        Array& lists = Data().lists;
        const auto slot = std::find_if(lists.begin(), lists.end(), [old](const auto& list) { return list.get() == old; });
        if (old && slot == lists.end())
            return true;
        const auto at = static_cast<std::size_t>(slot - lists.begin());
        const int kind = old ? old->kind : added->kind;
        // The file is written with the change in place, which is then undone: the windows
        // hear of a change only once it is saved, before it is made.
        std::unique_ptr<List> gone = Exchange(at, old != nullptr, std::move(replacement));
        const bool saved = Write(kind);
        replacement = Exchange(at, added != nullptr, std::move(gone));
        if (!saved)
            return false;
        Broadcast(Traits::REPLACED, old, added);
        // An added definition does not become the default when there is none.
        if (old && FindRemembered(false) == old)
            Remembered() = added ? added->title : QString();
        gone = Exchange(at, old != nullptr, std::move(replacement));
        gone.reset();
        CallSavedHook();
        Broadcast(Traits::CHANGED);
        TakeLeftOutFromFile();
        return true;
    }

    // The meter's entries leave the definitions of chosen meters; one left empty goes too.
    static void RemoveUsm(const CUSM* meter)
    {
        Array& lists = Data().lists;
        for (auto it = lists.end(); it != lists.begin();) {
            --it;
            List& list = **it;
            if (list.scope != Traits::CHOSEN_SCOPE)
                continue;
            auto& entries = Traits::Entries(list);
            std::erase_if(entries, [meter](const auto& e) { return e.which == FIXED_USM && e.meter == meter; });
            if (!entries.empty())
                continue;
            // Windows let go of the definition before it is gone.
            Broadcast(Traits::REPLACED, &list, nullptr);
            it = lists.erase(it);
        }
    }

    static void SetRemembered(const List* list) { Remembered() = list ? list->title : QString(); }
    static List* FindRemembered(bool fallback)
    {
        const Array& lists = Data().lists;
        const QString& title = Remembered();
        for (const auto& list : lists) {
            if (list->title == title)
                return list.get();
        }
        return fallback && !lists.empty() ? lists.front().get() : nullptr;
    }

    static void SetSavedHook(std::function<void()> hook) { Data().savedHook = std::move(hook); }

private:
    struct sData
    {
        Array lists;
        int windows = 0;
        bool programLoaded = false;
        bool userFileHeld = false; // damaged and not kept aside, or unreadable: never written over
        std::function<void()> savedHook;
        // The user's definitions as read from their file or last written to it.
        CDefinitionChanges changes{Traits::ROOT, Traits::TITLE_ATTRIBUTE, &Traits::TitleOf, &Canonical};
        // What the last save left out, and the file's definitions of those titles.
        QList<sLeftOutChange> leftOut;
        XmlNodeOwner fileVersions;
    };

    // The definitions below the root as this program writes the user's: read, then built.
    static XmlNodeOwner Canonical(const xmlNode* root)
    {
        Array read;
        Traits::Read(root, read, LIST_USER, nullptr);
        return XmlNodeOwner(Traits::Build(read, LIST_USER));
    }

    static sData& Data()
    {
        static sData data;
        return data;
    }

    static QString& Remembered()
    {
        static QString none;
        QString* remembered = Traits::Remembered();
        return remembered ? *remembered : none;
    }

    static void Broadcast(unsigned message, const List* old = nullptr, const List* replacement = nullptr)
    {
        if (AppCore())
            AppCore()->SendMessageToAllFrames(message, reinterpret_cast<std::uintptr_t>(old),
                                              reinterpret_cast<std::intptr_t>(replacement));
    }

    // Takes the definition at the index out when one is there (present) and puts the given
    // one at the index (in its place, or inserted there); returns what was taken out.
    static std::unique_ptr<List> Exchange(std::size_t at, bool present, std::unique_ptr<List> in)
    {
        Array& lists = Data().lists;
        const auto place = lists.begin() + static_cast<std::ptrdiff_t>(at);
        if (!present) {
            if (in)
                lists.insert(place, std::move(in));
            return nullptr;
        }
        std::unique_ptr<List> out = std::move(*place);
        if (in)
            *place = std::move(in);
        else
            lists.erase(place);
        return out;
    }

    static bool Write(int kind)
    {
        if (kind == LIST_SITE)
            return !AppCore() || AppCore()->SaveSiteFile();
        // Without its definitions loaded the user's file would be written empty; one held as
        // damaged is never written over (the user was told that changes are not saved).
        if (kind != LIST_USER || !Data().programLoaded || Data().userFileHeld)
            return true;
        const QString path = Traits::UsrPath();
        QString error;
        CDefinitionChanges& changes = Data().changes;
        changes.SetCurrent(XmlNodeOwner(Build(LIST_USER)));
        const bool saved = changes.Save(path, &error);
        const QList<sLeftOutChange> leftOut = changes.TakeLeftOut();
        if (!saved) {
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
            return false;
        }
        // New definitions that went in beside another program's of their title carry their
        // new title from now on; the windows hear of them with the change that made them.
        const QMap<QString, QString>& retitled = changes.Retitled();
        for (const auto& list : Data().lists) {
            if (list->kind == LIST_USER && retitled.contains(list->title))
                list->title = retitled.value(list->title);
        }
        Data().leftOut += leftOut;
        Data().fileVersions = changes.TakeFileVersions();
        return true;
    }

    // The definitions whose changes the last save left out become what the file holds of
    // their titles, and the user is told which and why.
    static void TakeLeftOutFromFile()
    {
        const QList<sLeftOutChange> leftOut = std::exchange(Data().leftOut, {});
        const XmlNodeOwner versions = std::move(Data().fileVersions);
        if (leftOut.isEmpty())
            return;
        Array fromFile;
        Traits::Read(versions.get(), fromFile, LIST_USER, nullptr);
        Array& lists = Data().lists;
        QStringList titles;
        for (const sLeftOutChange& change : leftOut) {
            if (!titles.contains(change.entry))
                titles << change.entry;
        }
        for (const QString& title : titles) {
            Array replacements;
            for (auto& list : fromFile) {
                if (list && list->title == title)
                    replacements.push_back(std::move(list));
            }
            const auto isMine = [&title](const auto& list) { return list->kind == LIST_USER && list->title == title; };
            auto at = std::find_if(lists.begin(), lists.end(), isMine);
            // The windows let go of this program's definitions of the title before they go.
            for (auto it = at; it != lists.end(); ++it) {
                if (isMine(*it))
                    Broadcast(Traits::REPLACED, it->get(), it == at && !replacements.empty() ? replacements.front().get() : nullptr);
            }
            std::size_t place = at != lists.end() ? static_cast<std::size_t>(at - lists.begin()) : UserEnd();
            std::erase_if(lists, isMine);
            place = std::min(place, lists.size());
            for (auto& replacement : replacements)
                lists.insert(lists.begin() + static_cast<std::ptrdiff_t>(place++), std::move(replacement));
        }
        CallSavedHook();
        Broadcast(Traits::CHANGED);
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s %s", LeftOutText(leftOut),
                       Sprintf(LoadLangString(IDS_DEFINITIONS_LEFT_OUT), Traits::UsrPath()));
    }

    // The place after the last of the user's definitions (or after the predefined ones).
    static std::size_t UserEnd()
    {
        const Array& lists = Data().lists;
        std::size_t end = 0;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (lists[i]->kind != LIST_SITE)
                end = i + 1;
        }
        return end;
    }

    static void CallSavedHook()
    {
        if (Data().savedHook)
            Data().savedHook();
    }

    static QString LoadProgramLists()
    {
        Array& lists = Data().lists;
        if (XmlNodeOwner root{XmlLoadFile(Traits::DefPath(), DEFINITION_FILE_XML_LIMITS, nullptr, false)})
            Traits::Read(root.get(), lists, LIST_PREDEFINED, nullptr);
        int n = 0;
        int skipped = 0;
        const QString path = Traits::UsrPath();
        QString refusal;
        sReadRefusal unread;
        XmlNodeOwner root{XmlLoadFile(path, DEFINITION_FILE_XML_LIMITS, nullptr, false, &refusal, &unread)};
        if (root)
            n = Traits::Read(root.get(), lists, LIST_USER, &skipped);
        Data().programLoaded = true;
        // A file that cannot be read at all may well be whole: it stays as it is, unwritten.
        if (unread.kind == EReadRefusal::Unreadable) {
            Data().userFileHeld = true;
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", UnreadFileMessage(path, unread));
        }
        const bool damaged = (!root && !Data().userFileHeld && QFileInfo::exists(path)) || skipped > 0;
        if (damaged)
            KeepDamagedUserFile(path, refusal);
        // A file kept aside is no more on the disk: what was read of it is to be written.
        Data().changes.SetRead(damaged ? nullptr : XmlNodeOwner(Build(LIST_USER)));
        // The older text file is converted once; it stays where it is.
        QString problems;
        if (n == 0 && Traits::ReadIni(Traits::IniPath(), lists, &problems) > 0)
            Save(LIST_USER);
        else if (damaged && n > 0)
            Save(LIST_USER); // what could be read, beside the copy of what was there
        CallSavedHook();
        return problems;
    }

    static void KeepDamagedUserFile(const QString& path, const QString& refusal)
    {
        const QString aside = KeepDamagedFile(path);
        Data().userFileHeld = aside.isEmpty();
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                       aside.isEmpty() ? Sprintf(LoadLangString(IDS_DAMAGED_FILE_NOT_KEPT), path)
                                       : DamagedFileMessage(path, aside, refusal));
    }
};
