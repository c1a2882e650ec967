#pragma once
// String ids of the logbooks' texts (res/strings/logbooks.tsv; "USM" and "kann %s nicht
// öffnen" are the shared IDS_USM and IDS_CANNOT_OPEN of core/util/StringIds.h).

// Names of the log kinds.
constexpr unsigned IDS_LOG_KIND_HISTORY = 903;      // "USM Historie"
constexpr unsigned IDS_LOG_KIND_PARAMETERS = 901;   // "USM Parameter Log"
constexpr unsigned IDS_LOG_KIND_EVENTS = 900;       // "USM Event Log"
constexpr unsigned IDS_LOG_KIND_COMMLOG = 902;      // "Modbusmeldungen"
constexpr unsigned IDS_LOG_KIND_SUBSTITUTES = 1636; // "Ersatzwerte"
constexpr unsigned IDS_LOG_KIND_PERIOD = 5;         // "Periodenarchiv"
constexpr unsigned IDS_LOG_KIND_DAY = 32;           // "Tagesarchiv"
constexpr unsigned IDS_LOG_KIND_MONTH = 30;         // "Monatsarchiv"

// Column headers.
constexpr unsigned IDS_LOG_TIME = 897;              // "Zeit"
constexpr unsigned IDS_LOG_USER = 1627;             // "Benutzer"
constexpr unsigned IDS_LOG_EVENT = 911;             // "Ereignis"
constexpr unsigned IDS_LOG_COORDINATE = 906;        // "Koordinate"
constexpr unsigned IDS_LOG_NAME = 907;              // "Name"
constexpr unsigned IDS_LOG_OLD_VALUE = 908;         // "alter Wert"
constexpr unsigned IDS_LOG_NEW_VALUE = 909;         // "neuer Wert"
constexpr unsigned IDS_LOG_TYPE = 904;              // "Typ"
constexpr unsigned IDS_LOG_INFO = 905;              // "Info"
constexpr unsigned IDS_LOG_MESSAGE = 910;           // "Meldung"
constexpr unsigned IDS_LOG_RANGE = 1637;            // "Bereich"
constexpr unsigned IDS_LOG_FROM_SPEED = 1638;       // "von [m/s]"
constexpr unsigned IDS_LOG_TO_SPEED = 1639;         // "bis [m/s]"
constexpr unsigned IDS_LOG_STATUS = 255;            // "Status"
constexpr unsigned IDS_LOG_PATH = 867;              // "Pfad"
constexpr unsigned IDS_LOG_FACTOR_FIRST = 1640;     // "Faktor P1" .. 1647 "Faktor P8"

// Decoded texts.
constexpr unsigned IDS_LOG_UNKNOWN = 1087;          // "unbekannt": archive column without definition
constexpr unsigned IDS_LOG_PERIOD_DELTA = 11;       // "Perioden-Delta"
constexpr unsigned IDS_LOG_VALID = 1648;            // "gültig"
constexpr unsigned IDS_LOG_COPY_OF = 1649;          // "Kopie von"
constexpr unsigned IDS_LOG_INFINITE = 1650;         // "unendlich"
constexpr unsigned IDS_LOG_INVALID = 1651;          // "ungültig"

// Export.
constexpr unsigned IDS_LOG_FILES = 12;              // "Files"
constexpr unsigned IDS_LOG_SAVE_AS = 547;           // "Speichern unter..."
constexpr unsigned IDS_LOG_EXPORTED = 1017;         // "Log exportiert"
constexpr unsigned IDS_LOG_HISTORY_TITLE = 670;     // "USM Historie"
constexpr unsigned IDS_LOG_PAGE = 16;               // "Seite"

// Reading.
constexpr unsigned IDS_LOG_ARCHIVE_FAILED = 27001;  // the archive read gave up
