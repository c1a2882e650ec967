#pragma once
// The country names the site information offers, each in its own language and script.
#include <QStringList>

const QStringList& SiteCountries();
