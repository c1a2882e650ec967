/*
 * Gives names to the numeric picture ids and repeats the same numbers in kAllPngIds, which lets
 * code walk through all of them. The two are not linked by the compiler: a new constant has to be
 * added to the array by hand and the array's size raised with it. A size larger than the number of
 * entries would compile and leave ids of 0 at the end.
 */
#pragma once
// Resource ids of the program's pictures (res/images/svg/<id>.svg, resources ":/PNG/<id>").
#include <array>

constexpr int IDP_APP = 144;
constexpr int IDP_SAMPLE_CURVE_CHART = 601;
constexpr int IDP_CAL_SWITCH_CLOSED = 618, IDP_CAL_SWITCH_OPEN = 619;
constexpr int IDP_CODEWORD_LOCKED = 620, IDP_CODEWORD_FREE = 621;
constexpr int IDP_TAB_DASHBOARD = 625;
constexpr int IDP_DELETE = 626;
constexpr int IDP_NEW_WINDOW = 627;
constexpr int IDP_EDIT = 628;
constexpr int IDP_METER_ERROR = 629;
constexpr int IDP_FOLDER = 631;
constexpr int IDP_TAB_LISTS = 632;
constexpr int IDP_PREDEFINED = 633;
constexpr int IDP_TAB_LOGS = 634;
constexpr int IDP_MOVE_DOWN = 635, IDP_MOVE_UP = 636, IDP_MOVE_END = 637, IDP_MOVE_TOP = 638;
constexpr int IDP_METER_NO_CONNECTION = 639;
constexpr int IDP_TAB_PLOTS = 641;
constexpr int IDP_TAB_RAWDATA = 642;
constexpr int IDP_RECORD_START = 643;
constexpr int IDP_SAVE_IMAGE = 644;
constexpr int IDP_SERVICE_SWITCH_CLOSED = 645, IDP_SERVICE_SWITCH_OPEN = 646;
constexpr int IDP_SEVERAL_METERS = 647;
constexpr int IDP_TAB_SITE = 648;
// The four states are not consecutive, as 691 lies apart from 649 to 651, so a state has to be
// mapped to its picture by name and not by adding an offset.
constexpr int IDP_STATE_ALARM = 649, IDP_STATE_OK = 650, IDP_STATE_WARNING = 651, IDP_STATE_NODATA = 691;
constexpr int IDP_USER = 653;
constexpr int IDP_TAB_VALUES = 659;
constexpr int IDP_PIPE_SECTION = 664, IDP_PIPE_SIDE = 665;
// 1707 is the only id here above 765, so a range check or table sized by the neighbouring numbers
// would miss it.
constexpr int IDP_METER_SIX_PATH = 666, IDP_METER_THREE_PATH = 1707;
constexpr int IDP_ELECTRONICS_ERROR = 668, IDP_ELECTRONICS_WARNING = 669;
// Path highlights: error and warning of paths 1 to 6.
constexpr std::array<int, 6> IDP_PATH_ERROR = {671, 674, 677, 680, 683, 686};
// Indexed by path number minus 1, in step with IDP_PATH_ERROR, each entry being the error id plus
// 1: path 4 is index 3, error 680 and warning 681.
constexpr std::array<int, 6> IDP_PATH_WARNING = {672, 675, 678, 681, 684, 687};
constexpr int IDP_ADD = 692;
constexpr int IDP_EXPORT = 693;
constexpr int IDP_PERFORMANCE_RING = 694;
constexpr int IDP_RECORD_STOP = 697;
constexpr int IDP_LINK_FAILED = 698;
constexpr int IDP_REFRESH = 699;
constexpr int IDP_DIRECTION_SHOWN = 700, IDP_DIRECTION_HIDDEN = 701;
constexpr int IDP_REFRESH_SMALL = 702;
constexpr int IDP_RESET_ZOOM = 703;
constexpr int IDP_SHOW_HEADER = 704;
constexpr int IDP_IMPORT_RAW = 705, IDP_END_IMPORT = 706;
constexpr int IDP_CLEAR_FIELD = 707, IDP_SEARCH = 708;
constexpr int IDP_METER_OK = 709, IDP_METER_WARNING = 711;
constexpr int IDP_FLOW_NEGATIVE = 716, IDP_FLOW_POSITIVE = 717;
constexpr int IDP_SUBMENU_ARROW = 719;
constexpr int IDP_ADD_RIGHT = 720;
constexpr int IDP_SITE = 728;
constexpr int IDP_ABOUT = 730;
// The order differs from the IDP_STATE ids: here the second number means none, there it means OK.
constexpr int IDP_WORST_ALARM = 731, IDP_WORST_NONE = 732, IDP_WORST_WARNING = 733, IDP_WORST_NODATA = 734;
constexpr int IDP_SITE_SELECTOR = 735;
constexpr int IDP_MORE = 750;
constexpr int IDP_RENAME = 756;
constexpr int IDP_USER_PRESET = 757;
constexpr int IDP_IS_DEFAULT = 759, IDP_SET_DEFAULT = 760;
constexpr int IDP_RED_CROSS = 764, IDP_GREEN_TICK = 765;

// Every picture the program draws; a test decodes each of them.
constexpr std::array<int, 87> kAllPngIds = {
    144, 601, 618, 619, 620, 621, 625, 626, 627, 628, 629, 631, 632, 633, 634, 635, 636, 637, 638, 639, 641, 642,
    643, 644, 645, 646, 647, 648, 649, 650, 651, 653, 659, 664, 665, 666, 668, 669, 671, 672, 674, 675, 677, 678,
    680, 681, 683, 684, 686, 687, 691, 692, 693, 694, 697, 698, 699, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709,
    711, 716, 717, 719, 720, 728, 730, 731, 732, 733, 734, 735, 750, 756, 757, 759, 760, 764, 765, 1707};
