#pragma once
// The fixed slots of a meter's value table. Widgets, reports and reference values address
// values by these indexes, so the numbers are part of the interface.
#include <cstdint>

constexpr double NO_VALUE = -1e22;          // a value that is missing
constexpr int USM_SLOT_COUNT = 137;
constexpr int USM_NO_SLOT = USM_SLOT_COUNT; // "no unit slot"
constexpr int USM_HISTORY_DEPTH = 14400;    // four hours at one sample a second
constexpr int USM_PATHS = 6;                // paths with velocity slots
constexpr int USM_PATH_POSITIONS = 8;       // positions of the path mask and the path status
constexpr int USM_THREE_PATHS = 3;          // paths of a three-path meter
constexpr int USM_LEVELS = 3;

enum EUsmSlot : int {
    SLOT_VOLUMENSTROM = 0,
    SLOT_VWK = 1,
    SLOT_VK0 = 2,
    SLOT_CM = 8,
    SLOT_C0 = 9,
    SLOT_G0 = 15,
    SLOT_AGCUP0 = 21,
    SLOT_AGCDOWN0 = 27,
    SLOT_SNRUP0 = 33,
    SLOT_SNRDOWN0 = 39,
    SLOT_VEZ0 = 45,
    SLOT_VEX0 = 48,
    SLOT_DRALLWINKEL0 = 51,
    SLOT_PROFILFAKTOR = 54,
    SLOT_SYMMETRIE = 55,
    SLOT_VWUG = 56,
    SLOT_VW = 57,
    SLOT_ERRORTAB0 = 58,
    SLOT_USE09STATUS = 71,
    SLOT_PFADFREIGABE = 72,
    SLOT_MESSWERKNR = 73,
    SLOT_W0 = 74,
    SLOT_KV_R1 = 80,
    SLOT_VB_R1 = 82,
    SLOT_MATRIXVERSION = 86,
    SLOT_DRUCK = 90,
    SLOT_TEMPC = 91,
    SLOT_AGA10VOS = 92,
    SLOT_AGA10TEMPERATUR = 96,
    SLOT_AGA10DRUCK = 97,
    SLOT_AGA10KOMP0 = 98,
    SLOT_TURBULENZ0 = 119,
    SLOT_GM = 125,
    SLOT_PERFORMANCE = 126,
    SLOT_VE0 = 127,
    SLOT_VRATIO_0 = 130,
    SLOT_VRATIO_12 = 133,
    SLOT_VRATIO_32 = 134,
    SLOT_VRATIO_13 = 135,
    SLOT_SWIRLAVERAGE = 136,
};

constexpr int ERROR_TAB_REGISTERS = 13;

// How a slot is read: every sample, every sample but not kept by the reference values, or
// once on demand.
enum EUsmSlotKind : int { SLOT_KIND_CYCLIC = 0, SLOT_KIND_FIRST_LAST = 1, SLOT_KIND_ONCE = 2 };

inline bool HasValue(double value)
{
    return value != NO_VALUE;
}
