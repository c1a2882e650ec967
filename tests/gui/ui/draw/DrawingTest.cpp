#include "core/ui/images/PngIds.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/draw/VersionInfo.h"
#include "gui/ui/style/UiStyle.h"

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A white target image that a buffered context paints into.
struct Canvas
{
    QImage image;
    explicit Canvas(int w = 100, int h = 80) : image(w, h, QImage::Format_RGB32) { image.fill(Qt::white); }
    COLORREF at(int x, int y) const { return ToColorRef(QColor(image.pixel(x, y))); }
};

// Band i of a 64-band gradient.
COLORREF Band(COLORREF from, COLORREF to, int i)
{
    auto mix = [i](int f, int t) { return (f * (64 - i) + t * i) >> 6; };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

} // namespace

TEST(Drawing, LinesCoverTheirDocumentedExtent)
{
    Canvas c;
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), true);
        DrawHLine(dc, 10, 20, 5, 0x0000FF, 2);
        DrawVLine(dc, 50, 10, 30, 0x00FF00, 1);
    }
    // x2 + 1 is covered, x2 + 2 is not.
    EXPECT_EQ(c.at(10, 5), 0x0000FFu);
    EXPECT_EQ(c.at(21, 6), 0x0000FFu);
    EXPECT_EQ(c.at(22, 5), 0xFFFFFFu);
    EXPECT_EQ(c.at(9, 5), 0xFFFFFFu);
    EXPECT_EQ(c.at(15, 7), 0xFFFFFFu);
    EXPECT_EQ(c.at(50, 10), 0x00FF00u);
    EXPECT_EQ(c.at(50, 30), 0x00FF00u);
    EXPECT_EQ(c.at(50, 31), 0xFFFFFFu);
    EXPECT_EQ(c.at(51, 20), 0xFFFFFFu);
}

TEST(Drawing, PenLinesExcludeTheEndPoint)
{
    Canvas c;
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), false);
        DrawHLinePen(dc, 10, 20, 5, 0x000000, 1, Qt::SolidLine);
    }
    EXPECT_EQ(c.at(10, 5), 0u);
    EXPECT_EQ(c.at(19, 5), 0u);
    EXPECT_EQ(c.at(20, 5), 0xFFFFFFu);
}

TEST(Drawing, GradientBandsAndStates)
{
    // 64 rows: one band per row, band i = (from * (64 - i) + to * i) >> 6.
    Canvas c(10, 64);
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), true);
        FillStateGradient(dc, QRect(0, 0, 10, 64), 0);
    }
    EXPECT_EQ(c.at(0, 0), 0x9D6300u);
    EXPECT_EQ(c.at(5, 63), RGB((0x00 * 1 + 0x16 * 63) >> 6, (0x63 * 1 + 0x4B * 63) >> 6, (0x9D + 0x76 * 63) >> 6));
    EXPECT_NE(c.at(5, 63), 0x764B16u);

    // Fewer rows than bands: empty bands are skipped, the last row is band 63.
    Canvas s(4, 30);
    {
        QPainter p(&s.image);
        CScreenDC dc(&p, s.image.rect(), true);
        FillGradient(dc, QRect(0, 0, 4, 30), 0xEEEEEE, 0xDEDEDE, false);
    }
    // Row 0 is band 2 (bands 0 and 1 are empty), the last row band 63.
    EXPECT_EQ(s.at(0, 0), Band(0xEEEEEE, 0xDEDEDE, 2));
    EXPECT_EQ(s.at(0, 29), Band(0xEEEEEE, 0xDEDEDE, 63));
    Canvas k(1, 64);
    {
        QPainter p(&k.image);
        CScreenDC dc(&p, k.image.rect(), true);
        FillGradient(dc, QRect(0, 0, 1, 64), 0x000000, 0xFFFFFF, false);
    }
    EXPECT_EQ(k.at(0, 63), RGB(251, 251, 251));

    // Unknown states draw nothing; state 5 is the flat disabled look.
    Canvas u(4, 4);
    {
        QPainter p(&u.image);
        CScreenDC dc(&p, u.image.rect(), true);
        FillStateGradient(dc, QRect(0, 0, 4, 4), 6);
        FillStateGradient(dc, QRect(0, 0, 4, 1), 5);
    }
    EXPECT_EQ(u.at(0, 3), 0xFFFFFFu);
    EXPECT_EQ(u.at(0, 0), Band(0xEDEDED, 0xE5E5E5, 63));
}

TEST(Drawing, BufferFlushesOnceAndCoversTheRectangle)
{
    Canvas c;
    QPainter p(&c.image);
    {
        CScreenDC dc(&p, QRect(20, 10, 30, 20), true);
        EXPECT_TRUE(dc.IsBuffered());
        dc.FillSolidRect(QRect(20, 10, 30, 20), 0x123456);
        // Nothing reaches the target before the flush.
        EXPECT_EQ(c.at(25, 15), 0xFFFFFFu);
        dc.Flush();
        EXPECT_EQ(c.at(25, 15), 0x123456u);
        c.image.setPixel(25, 15, qRgb(1, 2, 3));
        dc.Flush(); // a second flush copies nothing more
    }
    p.end();
    EXPECT_EQ(c.at(25, 15), RGB(1, 2, 3));
    EXPECT_EQ(c.at(19, 15), 0xFFFFFFu);
}

TEST(Drawing, TopShadowPanelAndPercentBar)
{
    Canvas c(120, 40);
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), true);
        dc.DrawTopShadow();
    }
    EXPECT_EQ(c.at(60, 0), 0xBABABAu);
    EXPECT_EQ(c.at(60, 12), 0xFEFEFEu);
    EXPECT_EQ(c.at(60, 13), 0xFFFFFFu);

    Canvas b(120, 20);
    b.image.fill(QColor(0xEE, 0xEE, 0xEE));
    {
        QPainter p(&b.image);
        CScreenDC dc(&p, b.image.rect(), true);
        DrawPercentBar(dc, 0, 0, 102, 50, false);
    }
    // Inner width 100: 50 pixels of accent from x 1, then the background.
    EXPECT_EQ(b.at(1, 5), 0x9D6300u);
    EXPECT_EQ(b.at(50, 5), 0x9D6300u);
    EXPECT_EQ(b.at(51, 5), 0xEEEEEEu);
    EXPECT_EQ(b.at(50, 0), 0x483F33u);
    EXPECT_EQ(b.at(50, 11), 0x483F33u);

    Canvas z(120, 20);
    z.image.fill(QColor(0xEE, 0xEE, 0xEE));
    {
        QPainter p(&z.image);
        CScreenDC dc(&p, z.image.rect(), true);
        DrawPercentBar(dc, 0, 0, 102, 0, false);
        DrawPanelRect(dc, QRect(0, 14, 10, 5));
    }
    EXPECT_EQ(z.at(2, 5), 0xEEEEEEu);
    EXPECT_EQ(z.at(0, 14), 0xD4D4D4u);
    EXPECT_EQ(z.at(9, 18), 0xD4D4D4u);
    EXPECT_EQ(z.at(5, 16), 0xFFFFFFu);
}

TEST(Drawing, ButtonStatesPaintTheirLook)
{
    // State, the first face row (band 2 of the 28-row gradient) and the frame colour.
    struct Case { int state; COLORREF top; COLORREF frame; };
    const Case cases[] = {{BS_DISABLED, Band(0xEDEDED, 0xE5E5E5, 2), 0xDEDEDE},
                          {BS_NORMAL, Band(0xEEEEEE, 0xDEDEDE, 2), 0xDEDEDE},
                          {BS_FOCUSED, Band(0xEEEEEE, 0xDEDEDE, 2), 0x764B16},
                          {BS_HOVERED, Band(0x9D6300, 0x764B16, 2), 0x764B16},
                          {BS_LIGHT_REVERSED, Band(0xDEDEDE, 0xEEEEEE, 2), 0xDEDEDE}};
    for (const Case& k : cases) {
        Canvas c(40, 40);
        {
            QPainter p(&c.image);
            CScreenDC dc(&p, c.image.rect(), true);
            DrawRoundIconButton(dc, 0, 0, IDP_ADD, k.state, false);
        }
        EXPECT_EQ(c.at(2, 1), k.top) << k.state;
        EXPECT_EQ(c.at(15, 0), k.frame) << k.state;
    }
    EXPECT_EQ(GetButtonLook(BS_DISABLED).text, 0x9A9690u);
    EXPECT_EQ(GetButtonLook(BS_HOVERED).text, 0xFFFFFFu);
}

TEST(Drawing, ButtonFaceCentresIconOrText)
{
    // An icon alone is centred; a text alone is centred.
    Canvas c(100, 40);
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), true);
        DrawButtonFace(dc, QRect(0, 0, 100, 40), IDP_STATE_OK, QString(), BS_NORMAL, false, false);
    }
    QRect ink;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 99; ++x)
            if (qGray(c.image.pixel(x, y)) < 0xC0)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 50, 2);
    EXPECT_NEAR(ink.center().y(), 20, 2);
}

TEST(Drawing, LabelValueUnitAdvancesPastEachPart)
{
    Canvas c(300, 20);
    QPainter p(&c.image);
    CScreenDC dc(&p, c.image.rect(), true);
    const QString label = "VOS", unit = "m/s";
    const int withAll = DrawLabelValueUnit(dc, &label, "343,2", &unit, QRect(5, 0, 290, 20));
    const int valueOnly = DrawLabelValueUnit(dc, nullptr, "343,2", nullptr, QRect(5, 0, 290, 20));
    EXPECT_GT(withAll, valueOnly);
    EXPECT_EQ(valueOnly, 5 + QFontMetrics(GetStyleFont(13)).horizontalAdvance("343,2"));
}

TEST(Drawing, SmoothLineWithOneEndPointIsADot)
{
    Canvas c(20, 20);
    {
        QPainter p(&c.image);
        CScreenDC dc(&p, c.image.rect(), true);
        dc.DrawSmoothLine(10, 10, 10, 10, 0x0000FF, 6);
    }
    EXPECT_EQ(c.at(10, 10), 0x0000FFu);
    EXPECT_EQ(c.at(10, 2), 0xFFFFFFu);
}

TEST(Drawing, ArcRunsClockwiseFromTheXAxis)
{
    // A circle of radius 40 around (50, 50); the arc is red, 3 pixels wide. Points on the
    // circle at an angle measured clockwise from the x axis (y grows downwards).
    const auto onCircle = [](double degrees) {
        const double r = degrees * M_PI / 180;
        return QPoint(qRound(50 + 40 * std::cos(r)), qRound(50 + 40 * std::sin(r)));
    };
    const auto drawn = [&](double start, double sweep) {
        Canvas c(100, 100);
        {
            QPainter p(&c.image);
            CScreenDC dc(&p, c.image.rect(), true);
            dc.DrawArc(10, 10, 80, 80, start, sweep, 0x0000FF, 3);
        }
        return [c, onCircle](double degrees) {
            const QPoint at = onCircle(degrees);
            return GetRValue(c.at(at.x(), at.y())) > 200 && GetGValue(c.at(at.x(), at.y())) < 100;
        };
    };
    // 0 to 90 degrees: the lower right quarter, not the upper right one.
    auto quarter = drawn(0, 90);
    EXPECT_TRUE(quarter(45));
    EXPECT_FALSE(quarter(-45));
    EXPECT_FALSE(quarter(180));
    // The performance ring of the status strip: from 270 - s with sweep s, so a quarter
    // (25 %) fills the upper left quarter up to the top, and 75 % leaves the upper right.
    auto ring25 = drawn(270 - 90, 90);
    EXPECT_TRUE(ring25(225));
    EXPECT_FALSE(ring25(315));
    EXPECT_FALSE(ring25(135));
    auto ring75 = drawn(270 - 270, 270);
    EXPECT_TRUE(ring75(45));
    EXPECT_TRUE(ring75(135));
    EXPECT_TRUE(ring75(225));
    EXPECT_FALSE(ring75(315));
}

TEST(Drawing, VersionLine)
{
    EXPECT_EQ(FormatVersionLine({"1.2.3", "abc", ""}), "Version 1.2.3   Revision abc");
    EXPECT_EQ(FormatVersionLine({"1.2.3", "abc", "77"}), "Version 1.2.3   Revision abc  VectorParam-Revision 77");
    EXPECT_EQ(GetVersionTextRect(), QRect(122, 94, 878, 20));
}

TEST(Drawing, PrintersAreDrawnOnDirectly)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("p.pdf"));
    QPainter p(&printer);
    CScreenDC dc(&p, QRect(0, 0, 100, 100), true);
    EXPECT_FALSE(dc.IsBuffered());
    dc.FillSolidRect(QRect(0, 0, 10, 10), 0x0000FF);
}

TEST(Drawing, HighResolutionTargetsKeepTheirSharpness)
{
    // A target with two device pixels per pixel: the buffer has the device's pixels and
    // pictures keep their size.
    QImage target(200, 200, QImage::Format_RGB32);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        CScreenDC dc(&p, QRect(0, 0, 100, 100), true);
        dc.FillSolidRect(QRect(10, 10, 1, 1), 0x0000FF);
        dc.DrawPng(40, 40, IDP_STATE_ALARM);
    }
    EXPECT_EQ(target.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(21, 21), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(22, 22), qRgb(255, 255, 255));
    // The 16-pixel state icon covers 32 device pixels; its red disc reaches the centre.
    EXPECT_EQ(qRed(target.pixel(80 + 16, 80 + 4)), 0xE0);
}
