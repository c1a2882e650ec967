/*
 * Gives each text a compile-time number, from 20601 to 20617 without a gap, so that dialog code
 * names a text by its id and LoadLangString fetches it.
 */
#pragma once
// String ids of the site selector and the site information dialog (res/strings/sites.tsv).
constexpr unsigned IDS_NEW_FOLDER = 20601;
constexpr unsigned IDS_RENAME = 20602;
constexpr unsigned IDS_REMOVE = 20603;
constexpr unsigned IDS_DELETE_FOLDER = 20604;
constexpr unsigned IDS_DELETE_SITE = 20605;
// A format text: the tree puts the site's name into it before asking.
constexpr unsigned IDS_ASK_DELETE_SITE = 20606;
constexpr unsigned IDS_SITE_INFO_CAPTION = 20607;
constexpr unsigned IDS_SITE_INFO_NAME = 20608;
constexpr unsigned IDS_SITE_INFO_CLIENT = 20609;
constexpr unsigned IDS_SITE_INFO_LOCATION = 20610;
constexpr unsigned IDS_SITE_INFO_SELECT_COUNTRY = 20611;
constexpr unsigned IDS_SITE_INFO_PLACE = 20612;
constexpr unsigned IDS_SITE_INFO_REPORT_IMAGE = 20613;
constexpr unsigned IDS_SITE_INFO_HINT = 20614;
constexpr unsigned IDS_FILES = 20615;
constexpr unsigned IDS_SITE_RENAME_FAILED = 20616;
constexpr unsigned IDS_SITE_IN_USE = 20617;
