#pragma once
// What the program takes of the site list "sites.xml" and of a site file, both of which it
// writes itself.
#include "core/util/Xml.h"

// The site list has one element per site and folder, with its name. 20,000 of them with
// names of the longest kind (150 bytes) take about 4 MB; no one keeps that many sites, and
// the selector still fills its tree with them at once.
inline constexpr sXmlLimits SITE_LIST_XML_LIMITS{4 * 1024 * 1024, 40'000};
// A site file of 64 meters whose value list and plot list each name 290 values of every
// meter, far beyond any real site, holds about 190,000 elements and attributes in 2.9 MB:
// this leaves room for twice that.
inline constexpr sXmlLimits SITE_FILE_XML_LIMITS{8 * 1024 * 1024, 400'000};
