#pragma once
// String ids of the chart texts (res/strings/widgets.tsv): the chart menu, the export and
// print dialogs and their messages.
constexpr unsigned IDS_CHART_EXPORT = 333;          // "Exportieren"
constexpr unsigned IDS_CHART_PRINT = 334;           // "Drucken"
constexpr unsigned IDS_CHART_UNDO_ZOOM = 335;       // "Zoomen rückgängig"
constexpr unsigned IDS_CHART_PIXEL = 1051;          // "Pixel"
constexpr unsigned IDS_PDF_ERROR = 393;             // "PDF Fehler"
constexpr unsigned IDS_SAVE_AS = 547;               // "Speichern unter..."
constexpr unsigned IDS_PRINTER_INIT_FAILED = 748;   // "Fehler bei Druckerinitialisierung"
constexpr unsigned IDS_PLOT_EXPORT_CAPTION = 26001; // "Plot als jpg-Bild speichern"
constexpr unsigned IDS_RAW_EXPORT_CAPTION = 26002;  // "Rohdaten als Bild speichern"
constexpr unsigned IDS_IMAGE_SIZE_INVALID = 26003;
constexpr unsigned IDS_PRINT_CAPTION = 26004;       // "%s drucken"
constexpr unsigned IDS_PRINT_PRINTER = 26006;
constexpr unsigned IDS_PRINT_PROPERTIES = 26007;
constexpr unsigned IDS_PRINT_NAME = 26008;
constexpr unsigned IDS_PRINT_STATUS = 26009;
constexpr unsigned IDS_PRINT_TYPE = 26010;
constexpr unsigned IDS_PRINT_LOCATION = 26011;
constexpr unsigned IDS_PRINT_COMMENT = 26012;
constexpr unsigned IDS_PRINT_PAPER = 26013;
constexpr unsigned IDS_PRINT_PAPER_SIZE = 26014;
constexpr unsigned IDS_PRINT_ORIENTATION = 26016;
constexpr unsigned IDS_PRINT_PORTRAIT = 26017;
constexpr unsigned IDS_PRINT_LANDSCAPE = 26018;
constexpr unsigned IDS_PRINT_AREA = 26019;
constexpr unsigned IDS_PRINT_WIDTH = 26020;
constexpr unsigned IDS_PRINT_HEIGHT = 26021;
constexpr unsigned IDS_PRINT_TOP_MARGIN = 26022;
constexpr unsigned IDS_PRINT_LEFT_MARGIN = 26023;
constexpr unsigned IDS_PRINT_MM = 26024;
constexpr unsigned IDS_PRINT_READY = 26025;
constexpr unsigned IDS_PRINT_BUSY = 26026;
constexpr unsigned IDS_PRINT_NO_PRINTER = 26027;
