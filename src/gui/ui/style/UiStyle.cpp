#include "gui/ui/style/UiStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>

namespace {

struct sStyleRow
{
    int weight;
    int height;
    COLORREF colour;
};

constexpr std::array<sStyleRow, UI_STYLE_COUNT> kRows = {{
    {400, 12, 0x483F33}, // 0 default text
    {400, 11, 0x483F33}, // 1 grid cells, hover-list rows
    {700, 12, 0x483F33}, // 2 fixed grid cells
    {400, 11, 0x808080}, // 3 grey cell texts
    {400, 11, 0xFFFFFF}, // 4 menu bar
    {400, 16, 0x483F33}, // 5 titles
    {400, 12, 0x483F33}, // 6 widget captions, hover-list headers
    {400, 12, 0x483F33}, // 7 push buttons and tabs
    {400, 12, 0xFFFFFF}, // 8 screen-tab strip
    {400, 10, 0x483F33}, // 9 small widget texts
    {400, 11, 0x483F33}, // 10
    {400, 18, 0x483F33}, // 11 logs screen
    {400, 11, 0x483F33}, // 12 value tree
    {700, 12, 0x483F33}, // 13 label-value values
    {400, 10, 0xFFFFFF}, // 14 About and splash pictures
}};

// Built on first use: fonts need the application object, which static
// construction would precede.
const std::array<sUiStyle, UI_STYLE_COUNT>& Table()
{
    static const std::array<sUiStyle, UI_STYLE_COUNT> table = [] {
        std::array<sUiStyle, UI_STYLE_COUNT> rows;
        for (int i = 0; i < UI_STYLE_COUNT; ++i) {
            const sStyleRow& r = kRows[static_cast<size_t>(i)];
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(r.height);
            font.setWeight(static_cast<QFont::Weight>(r.weight));
            font.setItalic(false);
            font.setUnderline(false);
            font.setStrikeOut(false);
            rows[static_cast<size_t>(i)] = {i, QStringLiteral("Arial"), r.weight, r.height, r.colour, font};
        }
        return rows;
    }();
    return table;
}

} // namespace

const sUiStyle& GetStyle(int n)
{
    if (n < 0 || n >= UI_STYLE_COUNT)
        n = 0;
    return Table()[static_cast<size_t>(n)];
}

const QFont& GetStyleFont(int n) { return GetStyle(n).font; }
QFont GetStyleLogFont(int n) { return GetStyle(n).font; }
COLORREF GetStyleColor(int n) { return GetStyle(n).colour; }

const QBrush& GetBackBrush()
{
    static const QBrush brush(ToQColor(GetBackColor()));
    return brush;
}

QSize MeasureText(const QString& text, int n)
{
    return QFontMetrics(GetStyleFont(n)).size(Qt::TextExpandTabs, text);
}

QSize CalcTextSize(const QPainter& painter, const QString& text)
{
    return QFontMetrics(painter.font()).size(Qt::TextExpandTabs, text);
}
