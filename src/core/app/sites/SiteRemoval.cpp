#include "core/app/sites/SiteRemoval.h"

#include "core/app/AppCore.h"
#include "core/app/SiteFileLimits.h"
#include "core/meter/usm/MeterFiles.h"

#include <vector>

namespace {

// The meters a site file names, each with its meter body number; none when it does not read.
std::vector<sMeterFilesOf> SiteMeters(const QString& siteFile)
{
    std::vector<sMeterFilesOf> meters;
    const XmlNodeOwner root(XmlLoadFile(siteFile, SITE_FILE_XML_LIMITS, nullptr, false));
    if (!root || XmlCompareName(root.get(), "site") != 0)
        return meters;
    for (const xmlNode* usms = root->children; usms; usms = usms->next) {
        if (usms->type != XML_ELEMENT_NODE || XmlCompareName(usms, "usms") != 0)
            continue;
        for (const xmlNode* usm = usms->children; usm; usm = usm->next) {
            if (usm->type != XML_ELEMENT_NODE || XmlCompareName(usm, "usm") != 0)
                continue;
            const sMeterFilesOf meter = MeterFilesOfSiteEntry(usm);
            // A name that could reach outside the settings folder names no file of it.
            if (CAppCore::IsValidMeterName(meter.Name()))
                meters.push_back(meter);
        }
    }
    return meters;
}

} // namespace

QStringList SiteRemovalFiles(const QString& siteFile, const QStringList& otherSiteFiles)
{
    // Compared without case: on FAT and exFAT two spellings name one file.
    QStringList usedElsewhere;
    for (const QString& other : otherSiteFiles) {
        for (const sMeterFilesOf& meter : SiteMeters(other)) {
            for (const EMeterFile kind : METER_FILES)
                usedElsewhere << MeterFilePath(meter, kind);
        }
    }
    QStringList files{siteFile};
    for (const sMeterFilesOf& meter : SiteMeters(siteFile)) {
        for (const EMeterFile kind : METER_FILES) {
            const sMeterFile file = ReadMeterFile(meter, kind);
            if ((file.owner == EMeterFileOwner::Own || file.owner == EMeterFileOwner::Unnumbered)
                && !usedElsewhere.contains(file.path, Qt::CaseInsensitive))
                files << file.path;
        }
    }
    return files;
}
