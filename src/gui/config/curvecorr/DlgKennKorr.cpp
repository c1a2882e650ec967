// The curve-correction window: its controls, their layout with the splitter between grid and
// chart, the settings that follow method, input unit and meter, the placement and the
// window state.
#include "gui/config/curvecorr/DlgKennKorr.h"

#include "core/app/AppCore.h"
#include "core/app/MeterRemoval.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Monitor.h"
#include "core/util/Xml.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/CurvecorrTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/config/curvecorr/GridKennKorr.h"
#include "gui/config/curvecorr/PEKennGraf.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/style/Palette.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>

namespace {

// Looked up as a macro of the selected meter. Whether it is found decides meterHasCalibUnit, and
// without it the window warns against interpolation and against input in ACFH.
const QString CALIB_UNIT = QStringLiteral("CalibUnitFlow");
// The position is the term index shared by the check boxes, the coefficient labels and the saved
// use_a_ elements: use_a_0 is am2 and use_a_2 is a0. Another order would give saved windows the
// wrong ticks.
const char* const TERM_TEXTS[TERM_COUNT] = {"am2", "am1", "a0", "a1", "a2"};

// Layout in pixels.
constexpr int MARGIN = 10;
constexpr int ROW = 24;
constexpr int LEFT_LABEL_WIDTH = 70;
constexpr int RADIO_X = 80;
constexpr int RADIO_WIDTH = 150;
constexpr int SMALL_RADIO_WIDTH = 62;
constexpr int GRID_TOP = 140;
constexpr int BUTTON_HEIGHT = 28;
constexpr int LOAD_SAVE_WIDTH = 95;
constexpr int RIGHT_WIDTH = 220;
constexpr int TERM_BOX_WIDTH = 58;
constexpr int STATUS_HEIGHT = 36;
// Between the grid and the chart: half the gap either side of the boundary, and the band
// in which the mouse drags it.
constexpr int SPLIT_GAP = 4;
constexpr int SPLIT_BAND = 10;
constexpr int DEFAULT_SPLIT = 330;
constexpr QSize DEFAULT_SIZE(1100, 640);

QLabel* MakeCurveLabel(QWidget* parent, int id)
{
    return WithCtrlId(new QLabel(parent), id);
}

// Works on a copy of the label's palette, so its other colours stay as they are.
void SetTextColour(QLabel* label, COLORREF colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(palette);
}

} // namespace

// Returns the window placed but not shown; ShowAsPlaced shows it. The caller must not count on the
// pointer after the window is closed, as closing deletes it.
CDlgKennKorr* CDlgKennKorr::Create(QWidget* parent, CUSM* meter)
{
    auto* window = new CDlgKennKorr(parent, meter);
    window->OnInitDialog();
    window->setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    const sWindowPlacement& stored = AppCore()->Settings().kennKorrWinpos;
    sWindowPlacement placement = window->m_placement;
    // Equal left and right edges mean that no placement was stored yet; the default one from the
    // constructor is used then.
    if (stored.left != stored.right)
        placement = stored;
    window->ApplyPlacement(placement);
    // Set last: until now StorePlacement ignores move and resize events, which would otherwise
    // overwrite the stored placement with the sizes used while the window is built.
    window->m_initialised = true;
    return window;
}

// The order matters: CreateControls ticks the radio buttons from m_curve and ends in
// OnSettingsChanged, which writes them back to the settings. The stored method and unit must
// therefore be in m_curve before it, and m_split must be set because a warning can already start a
// layout.
CDlgKennKorr::CDlgKennKorr(QWidget* parent, CUSM* meter) : CDlgBaseRezisable(IDD, parent), m_meter(meter)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Without tracking, move events come only with a button pressed, and the cursor would not
    // change when it merely passes over the splitter.
    setMouseTracking(true);
    const sProgramSettings& settings = AppCore()->Settings();
    m_curve.interpolation = settings.kennKorrMethodPwl;
    m_curve.inputAcfh = settings.kennKorrInputAcfh;
    m_split = DEFAULT_SPLIT;
    m_placement.showCmd = SW_SHOWNORMAL;
    m_placement.SetNormalRect(QRect(QPoint(0, 0), DEFAULT_SIZE));
    CreateControls();
    resize(DEFAULT_SIZE);
}

// Goes in four steps: make the controls, set their states, connect the signals, then call
// OnSettingsChanged once. States set before the connections start no handlers, and LoadTexts can
// run only when grid, chart, warning and status exist, since it uses them all.
void CDlgKennKorr::CreateControls()
{
    m_meterCombo = new CUsmCombo(this);
    SetCtrlId(m_meterCombo, IDC_USM);
    MakeCurveLabel(this, IDC_METHOD_LABEL);
    MakeCurveLabel(this, IDC_INPUT_LABEL);
    m_interpolation = WithCtrlId(new QRadioButton(this), IDC_INTERPOLATION);
    m_polynomial = WithCtrlId(new QRadioButton(this), IDC_POLYNOMIAL);
    m_inputM3h = WithCtrlId(new QRadioButton(this), IDC_INPUT_M3H);
    m_inputAcfh = WithCtrlId(new QRadioButton(this), IDC_INPUT_ACFH);
    // All four radio buttons have the same parent, and Qt would treat them as one exclusive set. A
    // group for each pair lets method and unit be chosen independently.
    for (auto [first, second] : {std::pair{m_interpolation, m_polynomial}, std::pair{m_inputM3h, m_inputAcfh}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
    }
    m_warning = MakeCurveLabel(this, IDC_WARNING);
    m_warning->setWordWrap(true);
    m_grid = WithCtrlId(new CGridKennKorr(this), CGridKennKorr::IDC_GRID);
    WithCtrlId(new CSparkButton(this), IDC_LOAD);
    WithCtrlId(new CSparkButton(this), IDC_SAVE);
    m_chart = new CPEKennGraf(this, m_curve);
    SetCtrlId(m_chart, CPEKennGraf::IDC_CHART);
    MakeCurveLabel(this, IDC_USE_LABEL);
    for (int t = 0; t < TERM_COUNT; ++t) {
        m_terms[t] = WithCtrlId(new CSparkCheckBox(QString::fromLatin1(TERM_TEXTS[t]), this), IDC_TERMS[t]);
        m_coefficients[t] = MakeCurveLabel(this, IDC_COEFFICIENTS[t]);
    }
    MakeCurveLabel(this, IDC_CHI_LABEL)->setText(QStringLiteral("chi²"));
    MakeCurveLabel(this, IDC_CHI);
    MakeCurveLabel(this, IDC_WME_LABEL)->setText(QStringLiteral("WME"));
    MakeCurveLabel(this, IDC_WME);
    m_status = MakeCurveLabel(this, IDC_STATUS);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WithCtrlId(new CSparkButton(this), IDC_FIT);
    WithCtrlId(new CSparkButton(this), IDC_REPORT);
    WithCtrlId(new CSparkCheckBox(QString(), this), IDC_ONLY_CORRECTED);
    WithCtrlId(new CSparkCheckBox(QString(), this), IDC_EXTEND_AXIS);
    WithCtrlId(new CSparkButton(this), IDC_COPY_R1);
    WithCtrlId(new CSparkButton(this), IDC_COPY_R2);

    m_interpolation->setChecked(m_curve.interpolation);
    m_polynomial->setChecked(!m_curve.interpolation);
    m_inputAcfh->setChecked(m_curve.inputAcfh);
    m_inputM3h->setChecked(!m_curve.inputAcfh);
    qobject_cast<QCheckBox*>(Ctrl(IDC_ONLY_CORRECTED))->setChecked(m_curve.onlyCorrected);
    qobject_cast<QCheckBox*>(Ctrl(IDC_EXTEND_AXIS))->setChecked(m_curve.extendedAxis);
    LoadTexts();
    // Must come before OnSettingsChanged, which takes m_meter from the selection of this list.
    m_meterCombo->FillAndSelect(m_meter);
    ClearResults();

    // Like clicked on the radio buttons below, activated is sent for the user's choice and not for
    // a selection made in code. Code that changes these controls has to call OnSettingsChanged
    // itself, as LoadWindowState does.
    connect(m_meterCombo, qOverload<int>(&QComboBox::activated), this, &CDlgKennKorr::OnSettingsChanged);
    for (QRadioButton* radio : {m_interpolation, m_polynomial, m_inputM3h, m_inputAcfh})
        connect(radio, &QRadioButton::clicked, this, &CDlgKennKorr::OnSettingsChanged);
    const auto onClick = [this](int id, void (CDlgKennKorr::*handler)()) {
        connect(qobject_cast<QAbstractButton*>(Ctrl(id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(IDC_LOAD, &CDlgKennKorr::OnLoadPoints);
    onClick(IDC_SAVE, &CDlgKennKorr::OnSavePoints);
    onClick(IDC_FIT, &CDlgKennKorr::OnFit);
    onClick(IDC_ONLY_CORRECTED, &CDlgKennKorr::OnOnlyCorrected);
    onClick(IDC_EXTEND_AXIS, &CDlgKennKorr::OnExtendAxis);
    onClick(IDC_REPORT, &CDlgKennKorr::OnReport);
    connect(qobject_cast<QAbstractButton*>(Ctrl(IDC_COPY_R1)), &QAbstractButton::clicked, this, [this] { CopyToMeter(1); });
    connect(qobject_cast<QAbstractButton*>(Ctrl(IDC_COPY_R2)), &QAbstractButton::clicked, this, [this] { CopyToMeter(2); });
    // Edited points can change the warning, make the shown fit outdated and decide whether there
    // is anything to save, so all three are worked out again.
    connect(m_grid, &CGridKennKorr::pointsChanged, this, [this] {
        UpdateWarning();
        UpdateCopyButtons();
        UpdateSaveButton();
    });
    // A term ticked or unticked leaves the fit shown behind: it may not be written until fitted again.
    for (CSparkCheckBox* box : m_terms) {
        connect(box, &QAbstractButton::toggled, this, [this] {
            UpdateWarning();
            UpdateCopyButtons();
        });
    }
    connect(m_grid, &CGridKennKorr::rowsDeleted, this, &CDlgKennKorr::OnRowsDeleted);
    OnSettingsChanged();
}

CDlgKennKorr::~CDlgKennKorr()
{
    // A cell being edited commits as the grid goes, after this part of the window is gone
    // (closed while typing): the grid's signals no longer reach it.
    m_grid->disconnect(this);
}

// The const methods need their child controls too, and the search takes a non-const parent; the
// cast changes nothing in the window.
QWidget* CDlgKennKorr::Ctrl(int id) const
{
    return FindCtrl(const_cast<CDlgKennKorr*>(this), id);
}

// Runs while the window is made and again on each language change, so it may set only texts and
// must leave the user's choices alone.
void CDlgKennKorr::LoadTexts()
{
    setWindowTitle(Sprintf(u"%s - %s", LoadLangString(IDS_KK_TITLE), LoadLangString(IDS_PRODUCT_NAME)));
    const std::pair<int, unsigned> texts[] = {
        {IDC_METHOD_LABEL, IDS_KK_METHOD},         {IDC_INTERPOLATION, IDS_KK_INTERPOLATION},
        {IDC_POLYNOMIAL, IDS_KK_POLYNOM},          {IDC_INPUT_LABEL, IDS_KK_INPUT},
        {IDC_INPUT_M3H, IDS_KK_M3H},               {IDC_INPUT_ACFH, IDS_KK_ACFH},
        {IDC_LOAD, IDS_KK_LOAD},                   {IDC_SAVE, IDS_KK_SAVE},
        {IDC_USE_LABEL, IDS_KK_USE},               {IDC_REPORT, IDS_KK_REPORT},
        {IDC_ONLY_CORRECTED, IDS_KK_ONLY_CORRECTED}, {IDC_EXTEND_AXIS, IDS_KK_EXTEND_AXIS},
        {IDC_COPY_R1, IDS_KK_COPY_R1},             {IDC_COPY_R2, IDS_KK_COPY_R2},
        {IDC_FIT, IDS_KK_FIT},
    };
    for (const auto& [id, text] : texts) {
        // Radio buttons, check boxes and push buttons all derive from QAbstractButton, so these
        // two casts serve every entry of the table.
        if (auto* label = qobject_cast<QLabel*>(Ctrl(id)))
            label->setText(LoadLangString(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(Ctrl(id)))
            button->setText(LoadLangString(text));
    }
    // Replaces the text the table has just given this button, because with interpolation it shows
    // the curve and fits nothing.
    qobject_cast<QAbstractButton*>(Ctrl(IDC_FIT))->setText(LoadLangString(m_curve.interpolation ? IDS_KK_SHOW_CURVE : IDS_KK_FIT));
    m_grid->OnLanguageChanged();
    m_chart->OnLanguageChanged();
    // A fit's status line speaks the new language too.
    if (!m_status->text().isEmpty())
        m_status->setText(FitStatusText(m_curve.status));
    UpdateWarning();
}

// Places everything from the window size and m_split. The left pane ends at the splitter, the
// right column has a fixed width, and the chart takes what remains. At 1100 pixels and a split of
// 330 the left pane is 316 wide, the right column starts at 870 and the chart runs from 334 over
// 526 pixels.
void CDlgKennKorr::Layout()
{
    const int w = width(), h = height();
    const int leftWidth = m_split - SPLIT_GAP - MARGIN;
    // Takes its width from SPLIT_MIN and not from m_split, so the list keeps its size while the
    // splitter is dragged.
    m_meterCombo->setGeometry(MARGIN, MARGIN, SPLIT_MIN - MARGIN, ROW);
    const int methodY = MARGIN + ROW + 8;
    Ctrl(IDC_METHOD_LABEL)->setGeometry(MARGIN, methodY, LEFT_LABEL_WIDTH, ROW);
    m_interpolation->setGeometry(RADIO_X, methodY, RADIO_WIDTH, ROW);
    m_polynomial->setGeometry(RADIO_X, methodY + ROW, RADIO_WIDTH, ROW);
    const int inputY = methodY + 2 * ROW + 4;
    Ctrl(IDC_INPUT_LABEL)->setGeometry(MARGIN, inputY, LEFT_LABEL_WIDTH, ROW);
    // The unit choices as wide as their texts need in the language shown.
    const int unitWidth = std::max({SMALL_RADIO_WIDTH, m_inputM3h->sizeHint().width(), m_inputAcfh->sizeHint().width()});
    m_inputM3h->setGeometry(RADIO_X, inputY, unitWidth, ROW);
    m_inputAcfh->setGeometry(RADIO_X + unitWidth, inputY, unitWidth, ROW);
    // A warning longer than the pane is wide takes the lines it needs, and the points move down.
    const int warningY = inputY + ROW + 2;
    // A word-wrapped label's height depends on its width, so a narrower left pane can make the
    // warning taller; it never gets less than one row.
    const int warningHeight = std::max(ROW, m_warning->heightForWidth(leftWidth));
    m_warning->setGeometry(MARGIN, warningY, leftWidth, warningHeight);
    // The warning starts at 120. If it needs 40 pixels the grid starts at 162; with a single row
    // the grid stays at GRID_TOP.
    const int gridTop = warningHeight > ROW ? warningY + warningHeight + 2 : GRID_TOP;
    const int buttonsY = h - MARGIN - BUTTON_HEIGHT;
    m_grid->setGeometry(MARGIN, gridTop, leftWidth, buttonsY - MARGIN - gridTop);
    m_grid->FitColumns();
    Ctrl(IDC_LOAD)->setGeometry(MARGIN, buttonsY, LOAD_SAVE_WIDTH, BUTTON_HEIGHT);
    Ctrl(IDC_SAVE)->setGeometry(MARGIN + LOAD_SAVE_WIDTH + MARGIN, buttonsY, LOAD_SAVE_WIDTH, BUTTON_HEIGHT);

    const int right = w - MARGIN - RIGHT_WIDTH;
    m_chart->setGeometry(m_split + SPLIT_GAP, MARGIN, right - MARGIN - m_split - SPLIT_GAP, h - 2 * MARGIN);
    // From here y runs down the right column, each block adding its own height and gap. Hidden
    // controls keep their space, so a change of method moves nothing.
    int y = MARGIN;
    Ctrl(IDC_USE_LABEL)->setGeometry(right, y, RIGHT_WIDTH, ROW);
    y += ROW + 2;
    for (int t = 0; t < TERM_COUNT; ++t, y += ROW + 2) {
        m_terms[t]->setGeometry(right, y, TERM_BOX_WIDTH, ROW);
        m_coefficients[t]->setGeometry(right + TERM_BOX_WIDTH, y, RIGHT_WIDTH - TERM_BOX_WIDTH, ROW);
    }
    for (auto [label, field] : {std::pair{IDC_CHI_LABEL, IDC_CHI}, std::pair{IDC_WME_LABEL, IDC_WME}}) {
        Ctrl(label)->setGeometry(right, y, TERM_BOX_WIDTH, ROW);
        Ctrl(field)->setGeometry(right + TERM_BOX_WIDTH, y, RIGHT_WIDTH - TERM_BOX_WIDTH, ROW);
        y += ROW + 2;
    }
    m_status->setGeometry(right, y, RIGHT_WIDTH, STATUS_HEIGHT);
    y += STATUS_HEIGHT + 6;
    for (int id : {IDC_FIT, IDC_REPORT}) {
        Ctrl(id)->setGeometry(right, y, RIGHT_WIDTH, BUTTON_HEIGHT);
        y += BUTTON_HEIGHT + 6;
    }
    for (int id : {IDC_ONLY_CORRECTED, IDC_EXTEND_AXIS}) {
        Ctrl(id)->setGeometry(right, y, RIGHT_WIDTH, ROW);
        y += ROW + 2;
    }
    // The copy buttons hang from the lower edge and not from y. At a height of 640 the first lies
    // at 568 to 596 and the second starts at 602, a gap of 6.
    Ctrl(IDC_COPY_R1)->setGeometry(right, h - 2 * (MARGIN + BUTTON_HEIGHT) + 4, RIGHT_WIDTH, BUTTON_HEIGHT);
    Ctrl(IDC_COPY_R2)->setGeometry(right, h - MARGIN - BUTTON_HEIGHT, RIGHT_WIDTH, BUTTON_HEIGHT);
}

void CDlgKennKorr::resizeEvent(QResizeEvent* e)
{
    CDlgBaseRezisable::resizeEvent(e);
    Layout();
    StorePlacement();
}

void CDlgKennKorr::moveEvent(QMoveEvent* e)
{
    CDlgBaseRezisable::moveEvent(e);
    StorePlacement();
}

void CDlgKennKorr::keyPressEvent(QKeyEvent* e)
{
    // Return presses only the button that has the focus (the button takes it itself): on a
    // radio button, a check box or the meter list it would press the default button, and
    // Load would open its file dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    CDlgBaseRezisable::keyPressEvent(e);
}

void CDlgKennKorr::closeEvent(QCloseEvent* e)
{
    // Closing needs no question; the window deletes itself.
    e->accept();
}

// The band reaches half its width to either side, both ends included: with the split at 330 it
// covers 325 to 335.
bool CDlgKennKorr::InSplitter(int x) const
{
    return std::abs(x - m_split) <= SPLIT_BAND / 2;
}

// A position outside the limits is ignored, not brought to the limit, so in a quick drag past the
// end the splitter stays at the last position accepted.
void CDlgKennKorr::MoveSplit(int x)
{
    if (x < SPLIT_MIN || x > SPLIT_MAX)
        return;
    m_split = x;
    Layout();
}

void CDlgKennKorr::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && InSplitter(e->position().toPoint().x())) {
        m_dragging = true;
        // With the mouse grabbed, moves and the release reach this window even when the pointer is
        // over the grid, the chart or outside; mouseReleaseEvent has to give it back.
        grabMouse();
        return;
    }
    CDlgBaseRezisable::mousePressEvent(e);
}

void CDlgKennKorr::mouseMoveEvent(QMouseEvent* e)
{
    const int x = e->position().toPoint().x();
    if (m_dragging)
        MoveSplit(x);
    // During a drag the split cursor stays even where the pointer has left the band, as it does
    // once the splitter has reached a limit.
    if (m_dragging || InSplitter(x))
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
    CDlgBaseRezisable::mouseMoveEvent(e);
}

void CDlgKennKorr::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragging) {
        MoveSplit(e->position().toPoint().x());
        m_dragging = false;
        releaseMouse();
        return;
    }
    CDlgBaseRezisable::mouseReleaseEvent(e);
}

// Sets the geometry only, fitted to the minimum size. Whether the window opens maximized stays in
// m_placement until ShowAsPlaced.
void CDlgKennKorr::ApplyPlacement(const sWindowPlacement& placement)
{
    m_placement = placement;
    setGeometry(m_placement.FitForShow(MIN_WIDTH, MIN_HEIGHT));
}

// A placement stored as minimized opens as a normal window, so that it can be seen.
void CDlgKennKorr::ShowAsPlaced()
{
    if (m_placement.showCmd == SW_SHOWMAXIMIZED)
        showMaximized();
    else
        showNormal();
}

void CDlgKennKorr::StorePlacement()
{
    if (!m_initialised)
        return;
    m_placement.showCmd = isMaximized() ? SW_SHOWMAXIMIZED : isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    // A maximized or minimized window reports its normal rectangle, so the size to restore is not
    // lost. When Qt has no valid one, the last rectangle known is kept.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (normal.isValid())
        m_placement.SetNormalRect(normal);
    AppCore()->Settings().kennKorrWinpos = m_placement;
}

// The one place where the choices of meter, method and unit take effect. It first brings them into
// m_curve and the settings, then updates what depends on them: visibility, warning, buttons, grid
// columns and chart. Code that changes one of these controls calls it afterwards.
void CDlgKennKorr::OnSettingsChanged()
{
    m_meter = m_meterCombo->GetSelectedUsm();
    // Without a meter (its own left the site) the window keeps what it knew of it.
    if (m_meter) {
        m_goneMeter.clear();
        CMatrixCatalogue* catalogue = MeterCatalogue();
        // Without a catalogue the meter counts as having no calibration unit.
        m_curve.meterHasCalibUnit = catalogue && catalogue->FindByMacro(m_meter, CALIB_UNIT);
    }
    sProgramSettings& settings = AppCore()->Settings();
    m_curve.interpolation = m_interpolation->isChecked();
    settings.kennKorrMethodPwl = m_curve.interpolation;
    m_curve.inputAcfh = m_inputAcfh->isChecked();
    settings.kennKorrInputAcfh = m_curve.inputAcfh;

    const bool polynomial = !m_curve.interpolation;
    // The WME fields are not in this list, as they stay visible with both methods.
    for (int id : {int(IDC_USE_LABEL), int(IDC_CHI_LABEL), int(IDC_CHI), int(IDC_STATUS), int(IDC_ONLY_CORRECTED)})
        Ctrl(id)->setVisible(polynomial);
    for (int t = 0; t < TERM_COUNT; ++t) {
        m_terms[t]->setVisible(polynomial);
        m_coefficients[t]->setVisible(polynomial);
    }
    qobject_cast<QAbstractButton*>(Ctrl(IDC_FIT))->setText(LoadLangString(polynomial ? IDS_KK_FIT : IDS_KK_SHOW_CURVE));

    UpdateWarning();
    UpdateCopyButtons();
    UpdateSaveButton();
    // The columns must fit the new method and unit before the points are fitted again below, and
    // the chart chooses its series only after that fit.
    m_grid->SetupColumns(m_curve.interpolation, m_curve.inputAcfh, m_curve.meterHasCalibUnit);
    m_chart->Setup();
    // A row that does not read leaves the fit behind; the warning names the row.
    if (m_curve.curveShown)
        FitShownPoints();
    m_chart->UpdateVisibleSeries();
}

QString CDlgKennKorr::GetWarning() const
{
    return m_warning->text();
}

// Shows one warning at a time: the first condition that holds wins, so the order is the priority.
// A meter that has gone comes before everything else, and an outdated fit is mentioned only when
// nothing is wrong with the points themselves.
void CDlgKennKorr::UpdateWarning()
{
    QString text;
    CMpArr points;
    if (!m_meter && !m_goneMeter.isEmpty())
        text = Sprintf(LoadLangString(IDS_METER_GONE_CHOOSE), m_goneMeter);
    else if (!m_curve.meterHasCalibUnit && m_curve.interpolation)
        text = LoadLangString(IDS_KK_NO_INTERPOLATION);
    else if (!m_curve.meterHasCalibUnit && m_curve.inputAcfh)
        text = LoadLangString(IDS_KK_POLYNOMIAL_IN_M3H);
    else if (m_curve.interpolation && m_grid->PointRowCount() > CCurveCorrection::MAX_INTERPOLATION_POINTS)
        text = Sprintf(LoadLangString(IDS_KK_MAX_POINTS), CCurveCorrection::MAX_INTERPOLATION_POINTS);
    else if (m_grid->HasNonPositiveFlow())
        text = LoadLangString(IDS_KK_NON_POSITIVE_FLOW);
    // Why Save is grey: a row whose flow or error is no number.
    else if (!m_grid->ReadPoints(points, true))
        text = Sprintf(LoadLangString(IDS_KK_POINT_NOT_NUMBER), m_grid->FirstUnreadableRow());
    else if (m_curve.curveShown && !ShowsItsFit())
        text = LoadLangString(IDS_KK_FIT_OUTDATED);
    // This is called for each change of a point or term; an unchanged text ends here and spares
    // the window a new layout.
    if (text == m_warning->text())
        return;
    m_warning->setText(text);
    // Coloured with each text, as the fit's status is: the colour given while the window was
    // made was gone by the time the warning showed.
    SetTextColour(m_warning, WARNING_COLOUR);
    // The new text can need more or fewer lines, which moves the top of the grid.
    Layout();
}

// Tells whether the shown result could be written to the meter. Interpolation needs the
// calibration unit and from one up to the maximum number of points, a polynomial needs a usable
// fit status. Whether the inputs have changed since the fit is not asked here; UpdateCopyButtons
// adds that.
bool CDlgKennKorr::FitIsUsable() const
{
    if (!m_curve.curveShown || !m_meter)
        return false;
    if (m_curve.interpolation) {
        const int rows = m_grid->PointRowCount();
        return rows >= 1 && rows <= CCurveCorrection::MAX_INTERPOLATION_POINTS && m_curve.meterHasCalibUnit;
    }
    return IsUsableFit(m_curve.status);
}

// Collects the input as the window shows it now, from the grid's cells and the ticked terms, and
// not as it was at the last fit.
sCurveFitInput CDlgKennKorr::ShownInput() const
{
    CurveTerms boxes{};
    for (std::size_t t = 0; t < boxes.size(); ++t)
        boxes[t] = m_terms[t]->isChecked();
    return m_curve.InputOf(m_grid->Cells(), boxes);
}

// The report is tied to the same condition as the two copy buttons: a usable fit that still
// belongs to the points and terms shown.
void CDlgKennKorr::UpdateCopyButtons()
{
    const bool enabled = FitIsUsable() && ShowsItsFit();
    for (int id : {IDC_COPY_R1, IDC_COPY_R2, IDC_REPORT})
        Ctrl(id)->setEnabled(enabled);
}

void CDlgKennKorr::UpdateSaveButton()
{
    // Read only to test them and then dropped. An empty grid reads without error, so it needs the
    // check of its own to keep Save disabled.
    CMpArr points;
    Ctrl(IDC_SAVE)->setEnabled(m_grid->ReadPoints(points, true) && !points.empty());
}

// An empty status also tells LoadTexts that there is no fit status to translate.
void CDlgKennKorr::ClearResults()
{
    for (QLabel* field : m_coefficients)
        field->clear();
    for (int id : {IDC_CHI, IDC_WME, IDC_STATUS})
        qobject_cast<QLabel*>(Ctrl(id))->clear();
}

// The list is refreshed in any case; the rest applies only when the window has to let go of its
// own meter. The points and the curve stay, but with m_meter null FitIsUsable fails and the copy
// and report buttons go grey.
void CDlgKennKorr::OnMeterListChanged(sMeterRemoval* removal)
{
    m_meterCombo->FillAndKeep();
    if (!LetsGoOf(m_meter, removal))
        return;
    // Another meter in its place would take the fit made for this one: the window writes to
    // none until the user chooses one.
    m_goneMeter = m_meter->GetName();
    m_meter = nullptr;
    // Selecting in code sends no activated signal, so OnSettingsChanged does not run and the
    // warning and buttons are updated by hand below.
    m_meterCombo->setCurrentIndex(-1);
    if (removal)
        removal->unbound << windowTitle();
    UpdateWarning();
    UpdateCopyButtons();
}

bool CDlgKennKorr::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        LoadTexts();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged(MeterRemovalOf(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    // Another version can change whether the meter has the calibration unit, so the settings are
    // worked out anew.
    case WM_APP_METER_VERSION_CHANGED:
        OnSettingsChanged();
        return true;
    default:
        return CDlgBaseRezisable::event(e);
    }
}

// Writes the elements LoadWindowState reads; their names must stay the same in both, or saved
// windows lose that setting.
void CDlgKennKorr::SaveWindowState(xmlNode* element) const
{
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    XmlAddChildInt(element, "left", normal.left());
    XmlAddChildInt(element, "top", normal.top());
    // Left plus width and not QRect::right(), which is one less: a left edge of 100 and a width of
    // 1100 give 1200, not 1199.
    XmlAddChildInt(element, "right", normal.left() + normal.width());
    XmlAddChildInt(element, "bottom", normal.top() + normal.height());
    XmlAddChildInt(element, "show", isMaximized() ? SW_SHOWMAXIMIZED : isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    if (m_meter)
        XmlAddChildText(element, "usm", m_meter->GetName());
    XmlAddChildInt(element, "method_pwl", m_curve.interpolation ? 1 : 0);
    XmlAddChildInt(element, "input_acfh", m_curve.inputAcfh ? 1 : 0);
    for (int t = 0; t < TERM_COUNT; ++t)
        XmlAddChildInt(element, Sprintf(u"use_a_%d", t).toLatin1().constData(), m_terms[t]->isChecked() ? 1 : 0);
    XmlAddChildInt(element, "nur_fkorr", m_curve.onlyCorrected ? 1 : 0);
    XmlAddChildInt(element, "bis_qmax_1p4", m_curve.extendedAxis ? 1 : 0);
}

// Takes over placement, meter, method, unit and check boxes, then applies them together through
// OnSettingsChanged at the end.
void CDlgKennKorr::LoadWindowState(const xmlNode* element)
{
    sWindowPlacement placement = m_placement;
    // The edges are limited because the file can hold any number; starting from m_placement keeps
    // the present value for a missing element.
    XmlGetChildIntClamped(element, "left", placement.left, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "top", placement.top, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "right", placement.right, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "bottom", placement.bottom, -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildInt(element, "show", placement.showCmd);
    ApplyPlacement(placement);

    QString name;
    // A meter that is no longer found by its name leaves the selection as it is.
    if (XmlGetChildText(element, "usm", name)) {
        if (CUSM* meter = AppCore()->FindUsm(name))
            m_meterCombo->SelectUsm(meter);
    }
    // An element the file lacks keeps what the window shows.
    const auto flag = [element](const char* key, QAbstractButton* box) {
        int value = 0;
        if (XmlGetChildInt(element, key, value))
            box->setChecked(value != 0);
    };
    int value = 0;
    // Ticks the wanted button of the pair instead of clearing the other: in an exclusive group Qt
    // does not let the checked button be unchecked directly.
    if (XmlGetChildInt(element, "method_pwl", value))
        (value ? m_interpolation : m_polynomial)->setChecked(true);
    if (XmlGetChildInt(element, "input_acfh", value))
        (value ? m_inputAcfh : m_inputM3h)->setChecked(true);
    for (int t = 0; t < TERM_COUNT; ++t)
        flag(Sprintf(u"use_a_%d", t).toLatin1().constData(), m_terms[t]);
    flag("nur_fkorr", qobject_cast<QAbstractButton*>(Ctrl(IDC_ONLY_CORRECTED)));
    flag("bis_qmax_1p4", qobject_cast<QAbstractButton*>(Ctrl(IDC_EXTEND_AXIS)));
    // Setting a box in code sends no clicked signal, so its handler does not run and m_curve has
    // to take the values here, before OnSettingsChanged updates the chart.
    m_curve.onlyCorrected = qobject_cast<QAbstractButton*>(Ctrl(IDC_ONLY_CORRECTED))->isChecked();
    m_curve.extendedAxis = qobject_cast<QAbstractButton*>(Ctrl(IDC_EXTEND_AXIS))->isChecked();
    OnSettingsChanged();
}
