/*
 * Converts the text form of the user's value lists into list objects. Lines are read one by one: a
 * title line closes the open list and opens the next, and an indented line adds an entry to the
 * open one. A list reaches the target only when it is closed, which is where empty lists and
 * duplicate titles are dropped.
 */
#include "core/tables/lists/ValueListIni.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/util/CodePage.h"
#include "core/util/ReadableFile.h"
#include "core/util/TextFile.h"

#include <algorithm>

namespace {

constexpr QChar TITLE_MARK = QChar(0x01);

bool HasTitle(const ValueListArray& lists, const QString& title)
{
    return std::any_of(lists.begin(), lists.end(), [&](const auto& list) { return list->title == title; });
}

// The open list joins target unless it is empty or its title is taken.
int CloseValueList(std::unique_ptr<sValueList>& open, ValueListArray& target)
{
    // Taking the list out leaves open null in every case, and a rejected list is deleted on
    // return. A null open, as before the first title line, counts 0. Of several lists with one
    // title in the file, the first that has entries stays.
    std::unique_ptr<sValueList> list = std::move(open);
    if (!list || list->entries.empty() || HasTitle(target, list->title))
        return 0;
    target.push_back(std::move(list));
    return 1;
}

} // namespace

int ReadValueListsIni(const QString& path, ValueListArray& target)
{
    CReadableFile file(path);
    // A missing file is none to convert; anything else that is not read is said.
    if (sReadRefusal refusal; !OpenTextFileToRead(file, DEFINITION_INI_FILE_MAX_BYTES, &refusal)) {
        if (refusal.kind != EReadRefusal::Missing)
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", ReadRefusalMessage(path, refusal));
        return 0;
    }
    CMatrixCatalogue* catalogue = MeterCatalogue();
    int count = 0;
    std::unique_ptr<sValueList> open;
    QString line;
    while (ReadLineCp(file, CP_ACP, line)) {
        // Trimming comes before the test for a leading blank, so a line of blanks only becomes
        // empty and starts an untitled list instead of counting as an entry.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t')) {
            // Entries before the first title line belong to no list.
            if (!open)
                continue;
            // Without a catalogue no macro is found, so all lists stay empty and the result is 0.
            const Cusewert* def = catalogue ? catalogue->FindByMacro(nullptr, line.trimmed()) : nullptr;
            if (def)
                open->entries.emplace_back(SELECTED_USM, def);
            continue;
        }
        count += CloseValueList(open, target);
        open = std::make_unique<sValueList>();
        open->kind = LIST_USER;
        // The mark lets a title begin with a blank: 0x01 followed by " Flow" is not taken for an
        // entry and gives the title " Flow".
        open->title = line.startsWith(TITLE_MARK) ? line.mid(1) : line;
    }
    // No title line follows the last list, so it is closed here.
    return count + CloseValueList(open, target);
}
