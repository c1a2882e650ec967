/*
 * Works out what the dashboard's meter picture shows: the pictures and positions for each path,
 * the states decoded from error and warning words, and the tooltip texts. The functions keep no
 * state, so they can be called in any order. Paths count from 0 and directions are 1 or 2
 * throughout; a path is shown to the user one higher.
 */
#include "core/widgets/electronics/ElectronicsLayout.h"

#include "core/meter/values/ErrorTables.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"

#include <algorithm>
#include <array>

namespace {

// Warning and error pictures with their split columns, paths 1..6 of a six-path meter and
// paths 1..3 of a three-path meter (which use the pictures of the six-path paths 2, 4, 6).
const std::array<sPathPicture, 6> SIX_PATH_PICTURES = {{{672, 671, 141, 151},
                                                        {675, 674, 125, 166},
                                                        {678, 677, 139, 153},
                                                        {681, 680, 120, 172},
                                                        {684, 683, 141, 152},
                                                        {687, 686, 127, 142}}};
const std::array<sPathPicture, 3> THREE_PATH_PICTURES = {{{675, 674, 141, 151},
                                                          {681, 680, 125, 166},
                                                          {687, 686, 139, 153}}};

constexpr int PATH_ROW_STEP = 20;
// Rows of the path places (icon, label, leader) relative to the row's offset A.
constexpr int LOW_ICON_Y = 139, LOW_LABEL_Y = 142, LOW_LEADER_Y = 147;    // three-path meters, right side of six-path ones
constexpr int HIGH_ICON_Y = 135, HIGH_LABEL_Y = 138, HIGH_LEADER_Y = 143; // left side of six-path meters
constexpr int LEFT_ICON_X = 33, LEFT_LABEL_X = 60, LEFT_LEADER_INDENT = 64, LEFT_LEADER_END = 185;
constexpr int RIGHT_ICON_X = 342, RIGHT_LABEL_X = 370, RIGHT_LEADER_FROM = 277, RIGHT_LEADER_END = 329;
constexpr int MIN_LEADER = 8; // a right label moved left keeps a leader this long
constexpr int PATH_CODE_PATH_MASK = 0x0F;

} // namespace

int MeterDrawingPng(bool threePath)
{
    return threePath ? IDP_METER_THREE_PATH : IDP_METER_SIX_PATH;
}

const sPathPicture& PathPicture(int path, bool threePath)
{
    // The remainder keeps the index inside the table, provided path is not negative.
    if (threePath)
        return THREE_PATH_PICTURES[static_cast<std::size_t>(path % 3)];
    return SIX_PATH_PICTURES[static_cast<std::size_t>(path % ELECTRONICS_MAX_PATHS)];
}

int PictureDirection(int column, const sPathPicture& picture)
{
    // For a = 141 and b = 151 the middle is 146, so column 145 belongs to direction 1 and column
    // 146 to direction 2.
    return column < picture.a + (picture.b - picture.a) / 2 ? 1 : 2;
}

sPathPlace PathPlace(int path, bool threePath, int widestLabelWidth, int panelWidth)
{
    sPathPlace p;
    // On a six-path meter two neighbouring paths share a row, the even one left and the odd one
    // right: paths 4 and 5 both get a = 40. The left one stands 4 pixels higher.
    const int a = PATH_ROW_STEP * (threePath ? path : path / 2);
    const bool high = !threePath && path % 2 == 0;
    p.right = !threePath && path % 2 == 1;
    const int iconY = a + (high ? HIGH_ICON_Y : LOW_ICON_Y);
    const int labelY = a + (high ? HIGH_LABEL_Y : LOW_LABEL_Y);
    p.leaderY = a + (high ? HIGH_LEADER_Y : LOW_LEADER_Y);
    if (p.right) {
        const int overrun = RIGHT_LABEL_X + widestLabelWidth - (panelWidth - ELECTRONICS_PANEL_MARGIN);
        // A label 60 wide in a panel of 400 overruns by 370 + 60 - 390 = 40, so everything moves
        // left by 40 and the leader ends at 289. The lower bound stops a move to the right when
        // there is room; the upper one, 44, keeps the shortest leader even if a very wide label
        // then passes the margin.
        const int shift = std::clamp(overrun, 0, RIGHT_LEADER_END - RIGHT_LEADER_FROM - MIN_LEADER);
        p.icon = QPoint(RIGHT_ICON_X - shift, iconY);
        p.label = QPoint(RIGHT_LABEL_X - shift, labelY);
        p.leaderFrom = RIGHT_LEADER_FROM;
        p.leaderTo = RIGHT_LEADER_END - shift;
    } else {
        p.icon = QPoint(LEFT_ICON_X, iconY);
        p.label = QPoint(LEFT_LABEL_X, labelY);
        // The indent is the label column 60 plus the gap of 4, so a widest label of 50 starts the
        // leader at 114.
        p.leaderFrom = LEFT_LEADER_INDENT + widestLabelWidth;
        p.leaderTo = LEFT_LEADER_END;
    }
    return p;
}

ETransducerState DirectionState(int errors, int warnings, int direction)
{
    const int bits = direction == 1 ? PATH_BITS_FIRST : PATH_BITS_SECOND;
    // Errors are tested first so that they outrank warnings. Both masks contain 0x20, so that bit
    // marks both directions, while 0x40 marks only the first and 0x80 only the second.
    if (errors & bits)
        return TRANSDUCER_ERROR;
    return warnings & bits ? TRANSDUCER_WARNING : TRANSDUCER_OK;
}

ETransducerState ElectronicsState(int errors, int warnings)
{
    return errors ? TRANSDUCER_ERROR : warnings ? TRANSDUCER_WARNING : TRANSDUCER_OK;
}

int TransducerStateIcon(ETransducerState state)
{
    return state == TRANSDUCER_ERROR ? IDP_STATE_ALARM : state == TRANSDUCER_WARNING ? IDP_STATE_WARNING : IDP_STATE_OK;
}

bool ErrorConcerns(int pathCode, int path, int direction)
{
    // For the electronics the whole code is compared and the direction plays no part.
    if (path < 0)
        return pathCode == ERROR_PATH_NONE;
    const int bits = direction == 1 ? PATH_BITS_FIRST : PATH_BITS_SECOND;
    // The low four bits hold the path and the upper ones the direction: 0x42 concerns path 2 in
    // direction 1, 0x22 the same path in both.
    return (pathCode & PATH_CODE_PATH_MASK) == path && (pathCode & bits) != 0;
}

QString ErrorsTipText(const QString& errorsWord, const QStringList& errors)
{
    if (errors.isEmpty())
        return {};
    // The texts are escaped before they enter the markup, so a < in a message shows as a character
    // instead of opening a tag.
    QString text = Sprintf(u"<b>%s:</b>\n", errorsWord.toHtmlEscaped());
    for (const QString& error : errors)
        text += Sprintf(u"%s\n", error.toHtmlEscaped());
    return text;
}

QString TransducerTipText(const QString& pathWord, int path, int direction, const std::vector<sTipRow>& rows,
                          const QString& errorsWord, const QStringList& errors)
{
    // Path 0 in direction 2 is titled 1.2.
    QString text = Sprintf(u"<b>%s %d.%s</b>\n", pathWord.toHtmlEscaped(), path + 1, QString::number(direction));
    text += QStringLiteral("<table border=0 padding=0>");
    for (const sTipRow& row : rows)
        text += Sprintf(u"<tr><td>%s</td><td><right>%s</right></td><td>%s</td></tr>", row.label.toHtmlEscaped(),
                        row.value.toHtmlEscaped(), row.unit.toHtmlEscaped());
    text += QStringLiteral("</table>");
    // Without errors this appends nothing, so the tooltip ends with the table.
    return text + ErrorsTipText(errorsWord, errors);
}
