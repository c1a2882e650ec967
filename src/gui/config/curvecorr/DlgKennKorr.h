#pragma once
// The curve-correction window of a meter: a modeless, resizable tool window in which an
// expert enters or loads calibration points, fits the correction, looks at it in the chart,
// writes it into the meter for flow direction 1 or 2, and makes a report from a template.
// Several may be open; each closes without a question and deletes itself. Its state goes
// into window-configuration files as the element "dlgkennkorr". When its meter leaves the
// site the window keeps its points and fit but writes to no meter, and says so, until the
// user chooses one.
#include "core/app/ProgramSettings.h"
#include "core/platform/Colour.h"
#include "core/config/curvecorr/CurveCorrection.h"
#include "core/config/templates/TemplateInterfaces.h"
#include "gui/ui/dialogs/DlgBaseRezisable.h"

#include <array>
#include <libxml/tree.h>

class CGridKennKorr;
class CPEKennGraf;
class CSparkButton;
class CSparkCheckBox;
class CUSM;
class CUsmCombo;
class QLabel;
class QRadioButton;
struct sMeterRemoval;

class CDlgKennKorr : public CDlgBaseRezisable, public CCurveReportSource
{
    Q_OBJECT
public:
    enum {
        IDD = 574,
        IDC_USM = 1002,
        IDC_METHOD_LABEL = 1552,
        IDC_INTERPOLATION = 1308,
        IDC_POLYNOMIAL = 1312,
        IDC_INPUT_LABEL = 1553,
        IDC_INPUT_M3H = 1294,
        IDC_INPUT_ACFH = 1295,
        IDC_WARNING = 1555,
        IDC_LOAD = 1093,
        IDC_SAVE = 1094,
        IDC_USE_LABEL = 1316,
        IDC_CHI_LABEL = 1317,
        IDC_CHI = 1307,
        IDC_WME_LABEL = 1318,
        IDC_WME = 1311,
        IDC_STATUS = 1319,
        IDC_FIT = 1310,
        IDC_REPORT = 1313,
        IDC_ONLY_CORRECTED = 1327,
        IDC_EXTEND_AXIS = 1328,
        IDC_COPY_R1 = 1315,
        IDC_COPY_R2 = 1309,
    };
    // Term boxes and coefficient fields in term order (a-2 ... a2).
    static constexpr std::array<int, TERM_COUNT> IDC_TERMS = {1298, 1300, 1302, 1304, 1306};
    static constexpr std::array<int, TERM_COUNT> IDC_COEFFICIENTS = {1297, 1299, 1301, 1303, 1305};
    static constexpr int MIN_WIDTH = 860, MIN_HEIGHT = 450;
    // Where the user may drag the boundary between grid and chart.
    static constexpr int SPLIT_MIN = 210, SPLIT_MAX = 450;
    static constexpr COLORREF STATUS_OK_COLOUR = 0x238F41, STATUS_FAILED_COLOUR = 0x0000FF, WARNING_COLOUR = 0x0000FF;

    // The window for the meter, filled and placed; the caller shows it (ShowAsPlaced).
    static CDlgKennKorr* Create(QWidget* parent, CUSM* meter);
    ~CDlgKennKorr() override;

    // Shows the window normally or maximised, as its placement says.
    void ShowAsPlaced();

    // Position and options from and to a window-configuration element. Elements the loaded
    // one lacks keep the window's current values.
    void LoadWindowState(const xmlNode* element);
    void SaveWindowState(xmlNode* element) const;

    // What report templates take from the window.
    QString GetReportItem(const QString& item, int row) const override;
    int GetPointCount() const override;
    bool ExportChartImage(const QString& path, int width, int height) override;

    // The commands of the window's buttons.
    void OnSettingsChanged();
    void OnFit();
    void OnLoadPoints();
    void OnSavePoints();
    void OnOnlyCorrected();
    void OnExtendAxis();
    void OnReport();
    void CopyToMeter(int direction);

    CUSM* GetMeter() const { return m_meter; }
    const CCurveCorrection& GetCurve() const { return m_curve; }
    CGridKennKorr* GetGrid() const { return m_grid; }
    CPEKennGraf* GetChart() const { return m_chart; }
    CUsmCombo* GetMeterCombo() const { return m_meterCombo; }
    QString GetWarning() const;
    int GetSplit() const { return m_split; }
    // The boundary between grid and chart, as a drag leaves it (outside the limits: kept).
    void MoveSplit(int x);

    // OK and Cancel keep the window open.
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CDlgKennKorr(QWidget* parent, CUSM* meter);
    void CreateControls();
    void LoadTexts();
    void Layout();
    void ApplyPlacement(const sWindowPlacement& placement);
    void StorePlacement();
    bool InSplitter(int x) const;
    void UpdateWarning();
    // The fit may be written and reported: a usable curve shown for a meter, whatever it was
    // fitted to (ShowsItsFit says whether that is still what the window shows).
    bool FitIsUsable() const;
    sCurveFitInput ShownInput() const;
    bool ShowsItsFit() const { return m_curve.IsFitOf(ShownInput()); }
    // Fits the grid's points with the term boxes; false, with the fit left as it was, when a
    // row does not read.
    bool FitShownPoints();
    // Says why and returns true when the window no longer shows what its fit was made of.
    bool RefuseOutdatedFit();
    void UpdateCopyButtons();
    void UpdateSaveButton();
    void ClearResults();
    void ShowResults();
    // The grid's points into the curve; false at a cell that is no number (it gets the focus).
    bool TakeGridPoints();
    void OnMeterListChanged(sMeterRemoval* removal);
    void OnRowsDeleted();
    QWidget* Ctrl(int id) const;

    CCurveCorrection m_curve;
    CUSM* m_meter;
    QString m_goneMeter; // the name of the meter that left the site under the window, until one is chosen
    CUsmCombo* m_meterCombo = nullptr;
    CGridKennKorr* m_grid = nullptr;
    CPEKennGraf* m_chart = nullptr;
    QRadioButton* m_interpolation = nullptr;
    QRadioButton* m_polynomial = nullptr;
    QRadioButton* m_inputM3h = nullptr;
    QRadioButton* m_inputAcfh = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_status = nullptr;
    std::array<CSparkCheckBox*, TERM_COUNT> m_terms{};
    std::array<QLabel*, TERM_COUNT> m_coefficients{};
    sWindowPlacement m_placement;
    int m_split = 330;
    bool m_initialised = false;
    bool m_dragging = false;
};
