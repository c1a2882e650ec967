/*
 * Looks up texts by id in two layers: an optional loaded language table over the German one built
 * from the program's resources. Loading and unloading swap the shared pointer g_language under
 * g_lock, while the German table is made at the first lookup that needs it and never changes
 * afterwards.
 */
#include "core/util/LangStrings.h"
#include "core/platform/Format.h"
#include "core/util/StringTable.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace {

const CStringTable& German()
{
    static const CStringTable table = [] {
        CStringTable t;
        QDirIterator it(QStringLiteral(":/strings"), {QStringLiteral("*.tsv")}, QDir::Files);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // Fixes the order in which the files are added, whatever order the iterator gives.
        files.sort();
        for (const QString& file : files) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                t.AddFile(f.readAll(), file);
        }
        return t;
    }();
    return table;
}

std::shared_mutex g_lock;
std::shared_ptr<const CStringTable> g_language;

} // namespace

QString LoadLangString(unsigned id)
{
    // The copy keeps the table alive after the lock is released, even if another thread replaces
    // it during the lookup.
    std::shared_ptr<const CStringTable> language;
    {
        std::shared_lock guard(g_lock);
        language = g_language;
    }
    if (language) {
        const QString text = language->Text(id);
        if (!text.isEmpty())
            return text;
    }
    return German().Text(id);
}

QString LangQuestion(const QString& text)
{
    return Sprintf(LoadLangString(IDS_QUESTION), text);
}

QString LangExclamation(const QString& text)
{
    return Sprintf(LoadLangString(IDS_EXCLAMATION), text);
}

bool LoadLanguageTable(const QString& folder)
{
    auto table = std::make_shared<CStringTable>();
    // Files are read before the lock is taken, so lookups do not wait for the disk.
    const bool loaded = table->AddFolder(folder);
    std::unique_lock guard(g_lock);
    // A failed load also drops the table loaded before.
    g_language = loaded ? std::move(table) : nullptr;
    return loaded;
}

void UnloadLanguageTable()
{
    std::unique_lock guard(g_lock);
    g_language.reset();
}
