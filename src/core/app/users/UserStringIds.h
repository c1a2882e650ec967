/*
 * Numbers the texts that LoadLangString fetches, without gaps from 21001. The last two ids each
 * open a range: the screens take 21034 to 21041 and the languages 21042 to 21046, so a new id here
 * has to lie above 21046.
 */
#pragma once
// String ids of the login, password list, options, About and splash texts
// (res/strings/users.tsv).
constexpr unsigned IDS_LEVEL_MONITOR = 21001;
// The level names follow the level numbers: 21001 plus Expert's 3 gives 21004.
constexpr unsigned IDS_LEVEL_OPERATOR = 21002;
constexpr unsigned IDS_LEVEL_CONFIGURATOR = 21003;
constexpr unsigned IDS_LEVEL_EXPERT = 21004;
// UserLevelCaption uses these two; the other levels have no caption.
constexpr unsigned IDS_CAPTION_CONFIGURATOR = 21005;
constexpr unsigned IDS_CAPTION_EXPERT = 21006;
constexpr unsigned IDS_LOGGED_OUT = 21007;
constexpr unsigned IDS_LOGGED_IN_AS = 21008;
constexpr unsigned IDS_LOGIN_CAPTION = 21009;
constexpr unsigned IDS_PASSWORD = 21010;
constexpr unsigned IDS_WRONG_PASSWORD = 21011;
constexpr unsigned IDS_MANAGE_PASSWORDS = 21012;
constexpr unsigned IDS_USER_NAME = 21013;
constexpr unsigned IDS_PASSWORD_REPEATED = 21014;
constexpr unsigned IDS_USER_SETTINGS = 21015;
constexpr unsigned IDS_USER_INTERFACE_PAGE = 21016;
constexpr unsigned IDS_USERDATA_FOLDER = 21017;
constexpr unsigned IDS_REMEMBER_LAST_FOLDER = 21018;
constexpr unsigned IDS_CSV_SEPARATOR = 21019;
constexpr unsigned IDS_CSV_DECIMAL_POINT = 21020;
constexpr unsigned IDS_START_WITH = 21021;
constexpr unsigned IDS_LANGUAGE = 21022;
constexpr unsigned IDS_OPT_TOOLTIPS = 21023;
constexpr unsigned IDS_OPT_MODBUS_COLUMN = 21024;
constexpr unsigned IDS_OPT_ADVANCED_MODE = 21025;
constexpr unsigned IDS_OPT_MACRO_FILTER = 21026;
constexpr unsigned IDS_OPT_DDE_SERVER = 21027;
constexpr unsigned IDS_OPT_ALWAYS_THIS_SITE = 21028;
constexpr unsigned IDS_OPT_LOW_RESOLUTION = 21029;
constexpr unsigned IDS_OPT_LOG_EXPORT_FILTER = 21030;
constexpr unsigned IDS_CHOOSE_USERDATA_FOLDER = 21031;
constexpr unsigned IDS_ABOUT_CAPTION = 21032;
// The next number already belongs to the screens, so nothing fits in after this id without
// renumbering.
constexpr unsigned IDS_ABOUT_MD5 = 21033;
// The eight screens in screen-index order.
constexpr unsigned IDS_SCREEN_FIRST = 21034;
// The five languages in language-index order.
constexpr unsigned IDS_LANGUAGE_FIRST = 21042;
