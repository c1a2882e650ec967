#pragma once
// The names no site file may take. "site", "usrlist" and "usrplot" (in any case), and the
// names of the program's other files there ("sites", "BodyDataSettings"), share the settings
// folder with the site files, and so do the meters' files: a site named "Q_isp"
// would read and write the inspection settings of meter "Q" as its site file. A command-line
// meter's site file is named after the meter, so its name passes the same test.
#include <QString>

bool IsReservedSiteName(const QString& name);
