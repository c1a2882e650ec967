#include "core/config/templates/TemplateFolders.h"

#include "core/app/AppCore.h"
#include "core/util/FileUtils.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <utility>

namespace {

const QString FOLDER_NAMES[TEMPLATE_GROUP_COUNT] = {QString(), QStringLiteral("rpr_cust"),
                                                    QStringLiteral("rpr_test_cert"), QStringLiteral("rpr_kk")};

// Keyed by group and language; the user's group keeps one list for all languages.
std::map<std::pair<int, QString>, sRprCache>& Caches()
{
    static std::map<std::pair<int, QString>, sRprCache> caches;
    return caches;
}

sRprCache& CacheOf(int group)
{
    const QString language = group == TEMPLATE_GROUP_USER || !AppCore() ? QString() : AppCore()->GetLanguageCode();
    return Caches()[{group, language}];
}

} // namespace

QString TemplateFolder(int group, const QString& programDir, const QString& userDataDir, const QString& language)
{
    if (group <= TEMPLATE_GROUP_USER || group >= TEMPLATE_GROUP_COUNT)
        return userDataDir;
    return programDir + u'/' + FOLDER_NAMES[group] + u'_' + language;
}

void ReadTemplateFolder(sRprCache& cache, int group, const QString& folder)
{
    const std::int64_t modTime = GetFileModTime(folder);
    if (folder == cache.folder && modTime <= cache.modTime)
        return;
    cache.folder = folder;
    cache.modTime = modTime;
    cache.entries.clear();
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.rpr")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive))
        cache.entries.push_back({dir.filePath(name), name, group});
    std::sort(cache.entries.begin(), cache.entries.end(), [](const sRpr& a, const sRpr& b) { return a.name < b.name; });
}

const std::vector<sRpr>& GetTemplateEntries(int group)
{
    sRprCache& cache = CacheOf(group);
    if (CAppCore* core = AppCore())
        ReadTemplateFolder(cache, group,
                           TemplateFolder(group, core->GetProgramDir(), core->GetUserDataDir(), core->GetLanguageCode()));
    return cache.entries;
}

const std::vector<sRpr>& GetCachedTemplateEntries(int group)
{
    return CacheOf(group).entries;
}
