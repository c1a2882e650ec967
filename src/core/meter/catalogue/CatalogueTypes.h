#pragma once
// Numbers the value catalogue is built on: languages, value types, protection kinds, limits.
#include <cstdint>

// Language indexes of every five-language field.
enum ELanguage { LANG_DE = 0, LANG_EN = 1, LANG_RU = 2, LANG_PL = 3, LANG_ES = 4 };
constexpr int kLanguageCount = 5;
// Russian, Polish and Spanish come from overlay files; index = language - LANG_RU.
constexpr int kOverlayCount = 3;

enum EValueType {
    TYPE_FLOAT = 0,
    TYPE_INTEGER = 1,
    TYPE_MENUE = 2,
    TYPE_DOUBLE = 3,
    TYPE_UNIXTIME = 4,
    TYPE_TEXT = 5,
    TYPE_LONG = 6,
    TYPE_CODE = 7,
};
constexpr int kTypeCount = 8;

enum EProtection {
    PROT_DISPLAY = 0,        // "Anzeigewert"
    PROT_CALIBRATION = 1,    // "Eichschalter"
    PROT_CODEWORD = 2,       // "Codewort"
    PROT_FREE = 3,           // "frei programmierbar"
    PROT_CALIB_CODEWORD = 4, // "Eichschalter+Codewort"
};
constexpr int kProtectionCount = 5;

constexpr int kMaxRegisterCount = 20;   // registers of one value
constexpr int kMaxVersions = 32;        // a version's bit must fit a uint32
constexpr int kHeaderOnlyRegister = 65535;
constexpr int kMenuIndexCount = 702;    // A..Z, AA..ZZ
constexpr int kMaxPathNumber = 8;

// The user-interface language as a language index 0..4.
int UiLanguage();
