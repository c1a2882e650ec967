/*
 * Draws a picture of the meter with the state of its electronics and of each path, and shows a
 * tooltip with values and active errors for the part under the mouse. Painting and tooltip use the
 * same pictures and the same origin, so what is hit is what was drawn. Everything is read from the
 * base class's current meter at the time of use, and each method copes with there being none. The
 * base's refresh repaints the widget and renews an open tooltip.
 */
#include "gui/widgets/electronics/WidgetUsmElectronics.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/electronics/ElectronicsLayout.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/HtmlToolTip.h"

#include <QFontMetrics>

namespace {

constexpr int ELECTRONICS_TEXT_STYLE = 0;
constexpr int SERIAL_STYLE = 6;
constexpr int CAPTION_X = 10, SERIAL_Y = 12;
constexpr int WIDEST_PATH = 8; // left leaders start after "Pfad 8"

// A per-path value of the tooltip: its first slot, its label and its direction (0 both).
struct sPathValue
{
    int firstSlot;
    unsigned labelId;
    int direction;
};
// The order here is the order of the tooltip's rows. The slot for a path is firstSlot plus the
// path's index from 0, so each value's slots must follow one another by path. AGC and SNR stand
// here twice, once per direction, and a tooltip shows the one for the direction under the mouse.
constexpr std::array<sPathValue, 7> PATH_VALUES = {{
    {SLOT_VK0, IDS_GAS_VELOCITY, 0},
    {SLOT_C0, IDS_SOS, 0},
    {SLOT_G0, IDS_PERFORMANCE, 0},
    {SLOT_AGCUP0, IDS_AGC, 1},
    {SLOT_AGCDOWN0, IDS_AGC, 2},
    {SLOT_SNRUP0, IDS_SNR, 1},
    {SLOT_SNRDOWN0, IDS_SNR, 2},
}};

// The precision of 6 pads the colour with zeros, so 0x00FF00 gives #00FF00 and not the invalid
// #FF00.
QString TdStyle()
{
    return Sprintf(u"font-size: 10pt; font-family:\"Arial\"; color:#%6.6X;", static_cast<unsigned>(CLR_DIAG_TEXT));
}

} // namespace

CWidgetUsmElectronics::CWidgetUsmElectronics(QWidget* parent) : CDiagnosisWidget(parent), m_tip(new CHtmlToolTip(this))
{
    m_tip->SetInitialDelay(TIP_DELAY_MS);
    m_tip->SetCssStyle(QStringLiteral("td"), TdStyle());
    // The tip fetches its text when it needs it, so Refresh can bring current values into an open
    // tip.
    m_tip->SetTextSource([this](const QPoint& p) { return TipTextAt(p); });
}

// Without a meter this is USM_PATHS. The result must not exceed 6, the size of the array PathIcons
// fills by path index.
int CWidgetUsmElectronics::PathCount() const
{
    return GetMeter() && GetMeter()->IsThreePath() ? USM_THREE_PATHS : USM_PATHS;
}

// Replaces the base's version, hence the update() here. An open tip is renewed too, or its values
// would stand still while the mouse rests.
void CWidgetUsmElectronics::OnRefresh()
{
    update();
    if (m_tip->IsVisible())
        m_tip->Refresh();
}

// A mismatching serial number is still shown; paintEvent marks it with the alarm colour. In other
// states the number is replaced by question marks.
QString CWidgetUsmElectronics::SerialText() const
{
    const CUSM* meter = GetMeter();
    if (!meter)
        return {};
    const int state = meter->GetSerialState();
    if (state == SERIAL_CONFIRMED || state == SERIAL_MISMATCH)
        return Sprintf(u"%u", meter->GetSerialNumber());
    return QStringLiteral("???");
}

// Entries beyond the meter's path count stay 0, as do all of them without a meter.
std::array<int, 6> CWidgetUsmElectronics::PathIcons() const
{
    std::array<int, 6> icons{};
    const CUSM* meter = GetMeter();
    if (!meter)
        return icons;
    // Without the meter's error words nothing is known of the paths: the status display's
    // "no data" look, never a tick.
    if (!meter->IsErrorStatusKnown()) {
        for (int path = 0; path < PathCount(); ++path)
            icons[static_cast<std::size_t>(path)] = IDP_STATE_NODATA;
        return icons;
    }
    for (int path = 0; path < PathCount(); ++path) {
        int errors = 0, warnings = 0;
        meter->GetPathStatus(path, &errors, &warnings);
        // One icon stands for both directions and shows the worse: if direction 1 is fine and
        // direction 2 has an error, it shows the error. std::max compares the enumerators'
        // numbers, so ETransducerState has to rise with severity.
        const ETransducerState worse =
            std::max(DirectionState(errors, warnings, 1), DirectionState(errors, warnings, 2));
        icons[static_cast<std::size_t>(path)] = TransducerStateIcon(worse);
    }
    return icons;
}

int CWidgetUsmElectronics::ElectronicsIcon() const
{
    const CUSM* meter = GetMeter();
    if (!meter || !meter->IsErrorStatusKnown())
        return IDP_STATE_NODATA;
    int errors = 0, warnings = 0;
    // Path -1 stands for the electronics instead of a path.
    meter->GetPathStatus(-1, &errors, &warnings);
    return TransducerStateIcon(ElectronicsState(errors, warnings));
}

// Collects the texts that concern one path and direction; TipTextAt passes -1 and 0 for the
// electronics. Warnings are listed along with errors, as the warning flag is not looked at.
QStringList CWidgetUsmElectronics::ActiveErrors(int path, int direction) const
{
    QStringList errors;
    const CUSM* meter = GetMeter();
    int position = 0;
    QString text;
    bool warning = false;
    int pathCode = 0;
    // position carries the place in the meter's list from one call to the next, so it must start
    // at 0 and not be changed in between.
    while (meter && meter->NextActiveErrorText(&position, &text, &warning, &pathCode))
        if (ErrorConcerns(pathCode, path, direction))
            errors << text;
    return errors;
}

// Tests the electronics first and then the paths in order; the first picture under the point
// decides, and a point on none of them gives an empty text.
QString CWidgetUsmElectronics::TipTextAt(const QPoint& point) const
{
    const CUSM* meter = GetMeter();
    if (!meter)
        return {};
    // The regions count from the picture's own corner, not the widget's.
    const QPoint p = point - ELECTRONICS_DRAWING_ORIGIN;
    const QString errorsWord = LoadLangString(IDS_STATE_ERROR);
    if (GetPngRegion(IDP_ELECTRONICS_ERROR).contains(p))
        return ErrorsTipText(errorsWord, ActiveErrors(-1, 0));
    const bool threePath = meter->IsThreePath();
    for (int path = 0; path < PathCount(); ++path) {
        const sPathPicture& picture = PathPicture(path, threePath);
        // The error picture serves as the hit area whatever the path's state is, so a path without
        // errors has a tooltip too.
        if (!GetPngRegion(picture.errorPng).contains(p))
            continue;
        const int direction = PictureDirection(p.x(), picture);
        std::vector<sTipRow> rows;
        for (const sPathValue& v : PATH_VALUES) {
            const int slot = v.firstSlot + path;
            // Leaves out values of the other direction and those this meter does not define.
            if ((v.direction != 0 && v.direction != direction) || !meter->GetValueDefinition(slot))
                continue;
            sTipRow row;
            row.label = LoadLangString(v.labelId);
            // The third path (index 2) in direction 1 gets " 3.1" after its label.
            if (v.direction != 0)
                row.label += Sprintf(u" %d.%s", path + 1, QString::number(v.direction));
            meter->GetValueText(row.value, slot);
            meter->GetValueUnit(row.unit, slot);
            rows.push_back(row);
        }
        return TransducerTipText(LoadLangString(IDS_PATH), path, direction, rows, errorsWord,
                                 ActiveErrors(path, direction));
    }
    return {};
}

// Paints from back to front: frame and serial number, the meter's picture, then the coloured
// overlays, icons and labels on top of it.
void CWidgetUsmElectronics::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.DrawWidgetFrame(IDS_USM);
    const CUSM* meter = GetMeter();
    if (!meter)
        return;
    const bool threePath = meter->IsThreePath();

    dc.SelectStyle(SERIAL_STYLE);
    // Measured after SelectStyle, so the number starts one space behind the caption as wide as
    // this style's font makes it.
    const int serialX = CAPTION_X + QFontMetrics(dc.Painter().font()).horizontalAdvance(LoadLangString(IDS_USM) + u' ');
    dc.SetTextColor(meter->GetSerialState() == SERIAL_MISMATCH ? CLR_LIMIT_ALARM : CLR_DIAG_TEXT);
    DrawTextAt(dc, serialX, SERIAL_Y, DT_LEFT | DT_TOP, SerialText());

    dc.SelectStyle(ELECTRONICS_TEXT_STYLE);
    dc.SetTextColor(CLR_DIAG_TEXT);
    const QPoint origin = ELECTRONICS_DRAWING_ORIGIN;
    dc.DrawPng(origin.x(), origin.y(), MeterDrawingPng(threePath));

    int errors = 0, warnings = 0;
    meter->GetPathStatus(-1, &errors, &warnings);
    const ETransducerState electronics = ElectronicsState(errors, warnings);
    // The overlay has the same origin as the meter's picture and covers the electronics in it; in
    // the OK state the plain picture shows through.
    if (electronics != TRANSDUCER_OK)
        dc.DrawPng(origin.x(), origin.y(),
                   electronics == TRANSDUCER_ERROR ? IDP_ELECTRONICS_ERROR : IDP_ELECTRONICS_WARNING);
    dc.DrawPng(ELECTRONICS_ICON.x(), ELECTRONICS_ICON.y(), ElectronicsIcon());
    const QString electronicsLabel = LoadLangString(IDS_ELECTRONICS);
    DrawTextAt(dc, ELECTRONICS_LABEL.x(), ELECTRONICS_LABEL.y(), DT_LEFT | DT_TOP, electronicsLabel);
    const QFontMetrics metrics(dc.Painter().font());
    DrawHLinePen(dc, ELECTRONICS_LABEL.x() + metrics.horizontalAdvance(electronicsLabel) + LEADER_GAP,
                 ELECTRONICS_LEADER_END, ELECTRONICS_LEADER_Y, CLR_DIAG_TEXT, 1, Qt::SolidLine);

    const QString pathWord = LoadLangString(IDS_PATH);
    // Measured once with the same number for all paths, so the room kept for the label does not
    // depend on the path.
    const int widest = metrics.horizontalAdvance(Sprintf(u"%s %d", pathWord, WIDEST_PATH));
    const std::array<int, 6> icons = PathIcons();
    for (int path = 0; path < PathCount(); ++path) {
        const sPathPicture& picture = PathPicture(path, threePath);
        meter->GetPathStatus(path, &errors, &warnings);
        for (const int direction : {1, 2}) {
            const ETransducerState state = DirectionState(errors, warnings, direction);
            if (state == TRANSDUCER_OK)
                continue;
            const int png = state == TRANSDUCER_ERROR ? picture.errorPng : picture.warningPng;
            const QSize size = GetPngSize(png);
            // Each direction colours its own end of the path's picture. With a = 40, b = 60 and a
            // width of 100, direction 1 draws the 41 columns 0 to 40, and direction 2 the 40
            // columns 60 to 99, shifted right by 60 so that they land where they belong.
            if (direction == 1)
                DrawPngPart(dc.Painter(), origin.x(), origin.y(), png, picture.a + 1, size.height(), 0, 0);
            else
                DrawPngPart(dc.Painter(), origin.x() + picture.b, origin.y(), png, size.width() - picture.b,
                            size.height(), picture.b, 0);
        }
        const sPathPlace place = PathPlace(path, threePath, widest, width());
        dc.DrawPng(place.icon.x(), place.icon.y(), icons[static_cast<std::size_t>(path)]);
        DrawTextAt(dc, place.label.x(), place.label.y(), DT_LEFT | DT_TOP, Sprintf(u"%s %d", pathWord, path + 1));
        DrawHLinePen(dc, place.leaderFrom, place.leaderTo, place.leaderY, CLR_DIAG_TEXT, 1, Qt::SolidLine);
    }
}
