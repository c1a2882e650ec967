#pragma once
// String ids of the raw-signal chart, its path selector and its dialogs
// (res/strings/widgets_rawsignal.tsv and the shared words of other tables).
constexpr unsigned IDS_RAW_PATH = 867;                  // "Pfad"
constexpr unsigned IDS_RAW_USM = 756;                   // "USM"
constexpr unsigned IDS_RAW_INVALID_PLACEHOLDER = 28001; // "ungültiger Platzhalter"
constexpr unsigned IDS_RAW_INVALID_FILE_NAME = 28002;   // "ungültig als Filename"
constexpr unsigned IDS_RAW_FILE_EXISTS = 28003;         // "%s schon vorhanden"
constexpr unsigned IDS_RAW_UP = 28004;                  // "Up"
constexpr unsigned IDS_RAW_DOWN = 28005;                // "Down"
constexpr unsigned IDS_RAW_HEADER_DATA = 28006;         // "Header-Daten"
constexpr unsigned IDS_RAW_IMPORTED = 28007;            // "importiert"
