#pragma once
// What removing a site from the site selector takes away, so that all of it can be brought
// back from the trash.
#include <QString>
#include <QStringList>

// The files that go to the trash with the site of siteFile: the site file, and the files its
// meters keep under their names that are theirs (core/meter/usm/MeterFiles.h), in that
// order. A meter's files stay where a meter of the same name stands in one of otherSiteFiles:
// that site uses them too.
QStringList SiteRemovalFiles(const QString& siteFile, const QStringList& otherSiteFiles);
