/*
 * Checks the style table, colour blending, text measuring and the program look against fixed
 * numbers, then draws real controls to see whether the look reaches the screen. The tests work on
 * the one QApplication of the process, so a look applied in one test would carry over into the
 * next; fonts and palettes are therefore saved before ApplyProgramLook() and put back at the end.
 * The last test grabs each control enabled and disabled and compares the two pictures through
 * PixelsNear().
 */
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QPalette>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

TEST(UiStyle, TableHoldsTheFifteenRows)
{
    struct Row { int weight, height; COLORREF colour; };
    // The position in this array is the style number. Colours are COLORREF, red in the lowest
    // byte: 0x483F33 is red 0x33, green 0x3F, blue 0x48. If UI_STYLE_COUNT grows, the added rows
    // are zero here and fail until they are filled in.
    const Row rows[UI_STYLE_COUNT] = {{400, 12, 0x483F33}, {400, 11, 0x483F33}, {700, 12, 0x483F33},
                                      {400, 11, 0x808080}, {400, 11, 0xFFFFFF}, {400, 16, 0x483F33},
                                      {400, 12, 0x483F33}, {400, 12, 0x483F33}, {400, 12, 0xFFFFFF},
                                      {400, 10, 0x483F33}, {400, 11, 0x483F33}, {400, 18, 0x483F33},
                                      {400, 11, 0x483F33}, {700, 12, 0x483F33}, {400, 10, 0xFFFFFF}};
    for (int i = 0; i < UI_STYLE_COUNT; ++i) {
        const sUiStyle& s = GetStyle(i);
        EXPECT_EQ(s.id, i);
        EXPECT_EQ(s.face, "Arial");
        EXPECT_EQ(s.weight, rows[i].weight) << i;
        EXPECT_EQ(s.height, rows[i].height) << i;
        EXPECT_EQ(s.colour, rows[i].colour) << i;
        EXPECT_EQ(s.font.pixelSize(), rows[i].height) << i;
        // Only styles 2 and 13 have weight 700.
        EXPECT_EQ(s.font.bold(), rows[i].weight == 700) << i;
    }
    // A number outside the table never reads past it.
    EXPECT_EQ(GetStyle(15).id, 0);
    // Both sides fall back to style 0. The 15 above is the first number past rows 0 to 14, so it
    // has to move when the table grows.
    EXPECT_EQ(GetStyle(-1).id, 0);
}

// QFontInfo names the family actually matched, where the QFont itself would still answer Arial.
// Style 2 is asked as well because the bold face is matched separately.
TEST(UiStyle, ArialResolvesToLiberationSans)
{
    // Every measured layout depends on Arial's metrics, which Liberation Sans shares.
    EXPECT_EQ(QFontInfo(GetStyleFont(0)).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(GetStyleFont(2)).family(), "Liberation Sans");
}

TEST(UiStyle, ColorBlendIsOneStepDarker)
{
    // The first argument is the percentage of the first colour. Each channel ends just below the
    // exact mix: 0xDE and 0xEE average 0xE6 and give 0xE5, while 0x3F and 0xEE average 150.5 and
    // give 150 (0x96). A channel already at 0 stays there.
    EXPECT_EQ(ColorBlend(50, 0xEEEEEE, 0xEEEEEE), 0xEDEDEDu);
    EXPECT_EQ(ColorBlend(50, 0xDEDEDE, 0xEEEEEE), 0xE5E5E5u);
    EXPECT_EQ(ColorBlend(50, 0x483F33, 0xEEEEEE), 0x9A9690u);
    EXPECT_EQ(ColorBlend(100, 0x483F33, 0xFFFFFF), 0x473E32u);
    EXPECT_EQ(ColorBlend(0, 0xFFFFFF, 0x10FF00), 0x0FFE00u);
    EXPECT_EQ(GetBackColor(), 0xEEEEEEu);
    EXPECT_EQ(ToColorRef(GetBackBrush().color()), 0xEEEEEEu);
}

TEST(UiStyle, MeasureTextGrowsWithTextAndStyle)
{
    EXPECT_EQ(MeasureText(QString(), 0).width(), 0);
    EXPECT_GT(MeasureText("Durchfluss", 0).width(), MeasureText("Durch", 0).width());
    // Styles 11 and 9 share the regular weight and differ in height, 18 against 10 pixels.
    EXPECT_GT(MeasureText("Durchfluss", 11).width(), MeasureText("Durchfluss", 9).width());
    EXPECT_GT(MeasureText("a\nb", 0).height(), MeasureText("a", 0).height());
}

TEST(UiStyle, ProgramLookSetsMenuBarsFontAndPalette)
{
    const QFont font = QApplication::font();
    const QPalette palette = QApplication::palette();
    ApplyProgramLook();
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    EXPECT_EQ(ToColorRef(QApplication::palette().color(QPalette::Window)), 0xEEEEEEu);
    // Unlike the even grey above, this colour would expose red and blue being swapped.
    EXPECT_EQ(ToColorRef(QApplication::palette().color(QPalette::WindowText)), 0x483F33u);
    // The checks above are EXPECT, not ASSERT, so a failure still gets as far as this restoring.
    QApplication::setFont(font);
    QApplication::setPalette(palette);
}

TEST(UiStyle, PreparingTheLookChangesNothingOfIt)
{
    const QFont before = QApplication::font();
    const QPalette beforePalette = QApplication::palette();
    ApplyProgramLook();
    // Taken after the look is applied: these are the values to compare with, while the earlier
    // pair only serves the restoring.
    const QFont font = QApplication::font();
    const QPalette palette = QApplication::palette();
    const QString style = QApplication::style()->name();
    const QSize text = MeasureText("Durchfluss", 5);
    PrepareProgramLook();
    EXPECT_EQ(QApplication::font(), font);
    EXPECT_EQ(QApplication::palette(), palette);
    EXPECT_EQ(QApplication::style()->name(), style);
    EXPECT_EQ(MeasureText("Durchfluss", 5), text);
    QApplication::setFont(before);
    QApplication::setPalette(beforePalette);
}

namespace {

// Pixels of the picture within a few steps of the colour in each channel.
int PixelsNear(const QImage& image, COLORREF colour)
{
    const QColor wanted = ToQColor(colour);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 when all three channels are within 8, limits included: a wanted 51 accepts 43
            // to 59. Smoothed glyph edges mostly fall outside.
            count += std::abs(c.red() - wanted.red()) <= 8 && std::abs(c.green() - wanted.green()) <= 8
                     && std::abs(c.blue() - wanted.blue()) <= 8;
        }
    }
    return count;
}

} // namespace

// A control that does not react must not look like one that does: enabled, its text is
// drawn in the text colour; disabled, in the disabled colour and nowhere in the text colour.
TEST(ProgramLook, DisabledControlsAreDrawnInTheDisabledColour)
{
    const QPalette palette = QApplication::palette();
    ApplyProgramLook();
    const struct
    {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        {"check box", [](QWidget* p) { return new CSparkCheckBox("Werte von USM lesen", p); }},
        {"radio button", [](QWidget* p) { return new QRadioButton("Eingabe in Quorvalent", p); }},
        {"label", [](QWidget* p) {
             auto* label = new CSparkStatic(p);
             label->setText("Umgebungsdruck");
             return label;
         }},
        {"combo box", [](QWidget* p) {
             auto* combo = new QComboBox(p);
             combo->addItem("bara");
             return combo;
         }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.what);
        // In a dialog of the program, which gives its labels the dark text.
        CDlgBase dialog(0, nullptr);
        // The dialog owns the control and deletes it at the end of each round.
        QWidget* widget = control.make(&dialog);
        widget->setGeometry(10, 10, 200, 24);
        dialog.OnInitDialog();
        const QImage enabled = widget->grab().toImage();
        widget->setEnabled(false);
        const QImage disabled = widget->grab().toImage();
        // Shows that the text is drawn at all; without it, a blank picture would pass the next
        // check.
        EXPECT_GT(PixelsNear(enabled, CLR_TEXT), 0);
        EXPECT_EQ(PixelsNear(disabled, CLR_TEXT), 0);
        EXPECT_GT(PixelsNear(disabled, CLR_DISABLED_TEXT), 0);
    }
    QApplication::setPalette(palette);
}
