/*
 * Names the numbers under which the main window's texts are looked up; the constants have internal
 * linkage, so several source files can include them without a clash at link time.
 */
#pragma once
// String ids of the main window's texts (res/strings/ui.tsv). The menu items use their
// command ids as text ids; the screens' tab texts are the users' table's (IDS_SCREEN_FIRST).
constexpr unsigned IDS_MENU_HELP = 10;
// These ids are not consecutive, so none can be reckoned from its neighbour.
constexpr unsigned IDS_MENU_TOOLS = 177;
constexpr unsigned IDS_MENU_FILE = 809;
constexpr unsigned IDS_MENU_REPORTS = 810;
constexpr unsigned IDS_MENU_SETTINGS = 811;
constexpr unsigned IDS_MENU_USER_REPORTS = 843;
constexpr unsigned IDS_MENU_EMPTY = 1108;
constexpr unsigned IDS_MENU_WORKFLOWS = 1124;
constexpr unsigned IDS_MENU_TEST_CERTIFICATES = 1587;
constexpr unsigned IDS_MENU_PREDEFINED_REPORTS = 1588;
constexpr unsigned IDS_MENU_WORKSPACE = 31001;
constexpr unsigned IDS_MENU_OPEN_FOLDER = 31002;

constexpr unsigned IDS_MISSING_VALUES = 31010;
// The port-removal box puts "%s " for the meter's name before this text and passes the port next,
// so the text's own placeholder stands for the port.
constexpr unsigned IDS_PORT_REMOVED = 31011;
// One title serves both the saving and the restoring dialog.
constexpr unsigned IDS_TVK_DIALOG_TITLE = 31012;
constexpr unsigned IDS_TVK_FILTER = 31013;
constexpr unsigned IDS_TVK_FOREIGN = 31014;
constexpr unsigned IDS_FILE_NOT_SAVED = 31016;

constexpr unsigned IDS_OPEN_IN_NEW_WINDOW = 31020;
constexpr unsigned IDS_MORE = 31021;

constexpr unsigned IDS_SITE_CLIENT = 31030;
constexpr unsigned IDS_SITE_LOCATION = 31031;
constexpr unsigned IDS_ERRORS_TITLE = 31032;
constexpr unsigned IDS_TRANSDUCER = 31033;
constexpr unsigned IDS_FILTER = 31034;

// The ids here leave gaps, as between 31041 and 31046, so a loop must not run through them.
constexpr unsigned IDS_DELETE_LIST = 31040;
constexpr unsigned IDS_NEW_LIST = 31041;
constexpr unsigned IDS_START_RECORDING = 31046;

constexpr unsigned IDS_DELETE_PLOT = 31050;
constexpr unsigned IDS_NEW_PLOT = 31051;
constexpr unsigned IDS_SAVE_PLOT_IMAGE = 31055;
constexpr unsigned IDS_EXPORT_PLOT_CSV = 31056;

constexpr unsigned IDS_RAW_COLOURS = 31060;
constexpr unsigned IDS_RAW_SAVE_IMAGE = 31061;
constexpr unsigned IDS_RAW_IMPORT = 31062;
constexpr unsigned IDS_RAW_SHOW_HEADER = 31065;

constexpr unsigned IDS_LOGS_REFRESH = 31070;
constexpr unsigned IDS_LOGS_DELETE_HISTORY = 31072;
