#pragma once
// The four folders of report templates and their cached lists: one list per group and
// language (the user's folder has one list only), refreshed when the folder changes or its
// modification time is later than the list's.
#include <QString>
#include <cstdint>
#include <vector>

enum ETemplateGroup
{
    TEMPLATE_GROUP_USER = 0,        // the user-data folder
    TEMPLATE_GROUP_PREDEFINED = 1,  // program folder, "rpr_cust_<language>"
    TEMPLATE_GROUP_CERTIFICATES = 2, // program folder, "rpr_test_cert_<language>"
    TEMPLATE_GROUP_CURVE = 3,       // program folder, "rpr_kk_<language>"
    TEMPLATE_GROUP_COUNT
};

struct sRpr
{
    QString path;
    QString name; // file name with extension
    int group = 0;
};

struct sRprCache
{
    QString folder;
    std::int64_t modTime = 0;
    std::vector<sRpr> entries; // sorted by name, ordinal
};

// The folder of a group: the user-data folder, or programDir/<name>_<language code>.
QString TemplateFolder(int group, const QString& programDir, const QString& userDataDir, const QString& language);

// Refreshes a cached list from the folder: its "*.rpr" files (no folders), sorted by name.
void ReadTemplateFolder(sRprCache& cache, int group, const QString& folder);

// The program-wide cached list of a group for the application's current language, refreshed.
const std::vector<sRpr>& GetTemplateEntries(int group);
// The same list as it was last refreshed, for the menu command that picks from it.
const std::vector<sRpr>& GetCachedTemplateEntries(int group);
