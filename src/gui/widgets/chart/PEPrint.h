#pragma once
// The print set-up of a chart: the printer with its name, state, type, location and comment,
// the paper size and source, the orientation, and the print area in millimetres (width,
// height, top and left margin), remembered in the program settings; "Hilfe" opens the
// manual's chapter on printing.
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/widgets/chart/PaperSources.h"

#include <QPrinter>
#include <vector>

class CSparkColorEdit;
class QComboBox;
class QLabel;
class QRadioButton;

class CPEPrint : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 131;
    static constexpr int IDC_PRINTER_GROUP = 1075, IDC_PROPERTIES = 1025, IDC_PRINTER = 1139;
    static constexpr int IDC_NAME_LABEL = 1093, IDC_STATUS_LABEL = 1095, IDC_TYPE_LABEL = 1094;
    static constexpr int IDC_LOCATION_LABEL = 1097, IDC_COMMENT_LABEL = 1096;
    static constexpr int IDC_STATUS = 1099, IDC_TYPE = 1098, IDC_LOCATION = 1101, IDC_COMMENT = 1100;
    static constexpr int IDC_PAPER_GROUP = 1073, IDC_PAPER_SIZE_LABEL = 1089, IDC_PAPER_SIZE = 1137;
    static constexpr int IDC_PAPER_SOURCE_LABEL = 1090, IDC_PAPER_SOURCE = 1138, IDC_HELP = 1038;
    static constexpr int IDC_ORIENTATION_GROUP = 1072, IDC_PORTRAIT = 1056, IDC_LANDSCAPE = 1057;
    static constexpr int IDC_AREA_GROUP = 1130, IDC_WIDTH_LABEL = 1122, IDC_HEIGHT_LABEL = 1123;
    static constexpr int IDC_TOP_LABEL = 1128, IDC_LEFT_LABEL = 1129;
    static constexpr int IDC_WIDTH = 1120, IDC_HEIGHT = 1121, IDC_LEFT = 1119, IDC_TOP = 1118;
    static constexpr int IDC_MM_FIRST = 1124;
    // Print width and height are at least this many millimetres.
    static constexpr int MIN_PRINT_SIZE_MM = 20;
    // The remembered orientation as the printer's device mode gives it.
    static constexpr int ORIENTATION_PORTRAIT = 1, ORIENTATION_LANDSCAPE = 2;
    // The manual's chapter the help opens.
    static constexpr const char* HELP_CHAPTER = "printing";

    CPEPrint(QWidget* parent, const QString& title);

    bool OnInitDialog() override;
    // Checks width, height, top and left margin in that order; the first that fails takes
    // the focus and the dialog stays open. Else remembers the four values, the orientation
    // and the paper source and closes.
    void OnOK();
    void OnHelp();

    // The chosen printer, set up for the chosen paper and orientation. Tests may point it
    // at a PDF file instead.
    QPrinter& Printer() { return m_printer; }
    // True when a printer or an output file was chosen.
    bool HasPrinter() const;
    CSparkColorEdit* Edit(int id) const;
    QComboBox* PaperSources() const { return m_paperSources; }

private:
    void FillPrinters();
    void OnPrinterChanged();
    void OnProperties();
    // The sources the chosen printer offers, the remembered one chosen when it is among them.
    void FillPaperSources();
    const sPaperSource* ChosenSource() const;
    void ApplyPaper();

    QString m_title;
    QPrinter m_printer;
    QComboBox* m_printers;
    QComboBox* m_paperSizes;
    QComboBox* m_paperSources;
    std::vector<sPaperSource> m_sources; // in the order of m_paperSources
    QLabel* m_status;
    QLabel* m_type;
    QLabel* m_location;
    QLabel* m_comment;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    CSparkColorEdit* m_width;
    CSparkColorEdit* m_height;
    CSparkColorEdit* m_top;
    CSparkColorEdit* m_left;
};
