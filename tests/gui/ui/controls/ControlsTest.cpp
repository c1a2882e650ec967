/*
 * Checks the look and behaviour of the custom controls by painting them into images, sending them
 * synthetic events and reading back their state. Colours are compared at chosen pixels, so the
 * sizes and positions given to the controls belong to the expected values and must change together
 * with them. Tests that depend on the keyboard focus first wait until their window is active. The
 * number tests switch a runtime locale that is not tied to a control, and put it back afterwards.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/controls/ElidedLabel.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/controls/SparkHeaderCtrl.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/controls/SparkTabCtrl.h"
#include "gui/ui/dialogs/DlgChild.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Paints the widget afresh for each call, so a state change shows at once. A COLORREF keeps red in
// its lowest byte: 0x764B16 is red 0x16, green 0x4B and blue 0x76, a dark blue.
COLORREF PixelOf(QWidget& w, int x, int y) { return ToColorRef(QColor(w.grab().toImage().pixel(x, y))); }
} // namespace

TEST(SparkButton, StatesPaintTheirGradientAndFrame)
{
    QWidget host;
    host.resize(200, 60);
    CSparkButton button("Speichern", &host);
    button.setGeometry(10, 10, 100, 30);
    host.show();
    // Normal: the light frame; hovered: dark blue face; disabled: the flat grey.
    EXPECT_EQ(PixelOf(button, 50, 0), 0xDEDEDEu);
    // Sent straight to the button, so the result doesn't depend on where the real pointer stands.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(PixelOf(button, 50, 0), 0x764B16u);
    // In the calls of this test StateOf gives 0 for disabled, 1 for plain, 2 for focused, and 3
    // when the second argument is true.
    EXPECT_EQ(CSparkButton::StateOf(&button, true), 3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    button.setEnabled(false);
    EXPECT_EQ(CSparkButton::StateOf(&button, false), 0);
    // The disabled face is flat: its top and bottom rows hardly differ.
    const COLORREF top = PixelOf(button, 50, 2), bottom = PixelOf(button, 50, 27);
    // Rows 2 and 27 of the 30 lie inside the frame; the red parts may differ by up to 8, which
    // leaves room for a faint shade but not for the gradient.
    EXPECT_LE(GetRValue(top) - GetRValue(bottom), 8);
    button.setEnabled(true);
    // Focused: the light face with the dark frame; a button beside it without the focus
    // keeps the light frame.
    CSparkButton other("Abbrechen", &host);
    other.setGeometry(120, 10, 70, 30);
    other.show();
    host.activateWindow();
    // Activation comes from the window system with a delay, and a widget has the focus only in the
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_EQ(CSparkButton::StateOf(&button, false), 2);
    EXPECT_EQ(CSparkButton::StateOf(&other, false), 1);
    EXPECT_EQ(PixelOf(button, 50, 0), 0x764B16u);
    EXPECT_EQ(PixelOf(other, 35, 0), 0xDEDEDEu);
    EXPECT_EQ(PixelOf(button, 3, 15), PixelOf(other, 3, 15)) << "the same light face";
}

TEST(SparkButton, ReturnClicksOnceAndNeverReachesTheDialog)
{
    QDialog dialog;
    auto* other = new QPushButton("Default", &dialog);
    // A Return that no control takes goes up to the QDialog, which clicks its default button. The
    // count on this button therefore shows whether the key got past the other one.
    other->setDefault(true);
    auto* button = new CSparkButton("Go", &dialog);
    button->move(0, 40);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy defaultClicked(other, &QPushButton::clicked);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(defaultClicked.count(), 0);
    EXPECT_EQ(accepted.count(), 0);
}

// A mnemonic's '&' is not drawn: the text stays where it stands without it, and only the
// line under its letter differs, on one line and wrapped.
TEST(SparkButton, AMnemonicIsUnderlinedNotDrawn)
{
    for (bool multiline : {false, true}) {
        SCOPED_TRACE(multiline);
        const auto face = [multiline](const QString& text) {
            CSparkButton button(text);
            button.SetMultiline(multiline);
            button.resize(120, 40);
            return button.grab().toImage();
        };
        const QImage marked = face("&Laden .."), plain = face("Laden ..");
        // Counts rows with at least one differing pixel, not the pixels. An underline touches one
        // or two rows; a drawn '&' or shifted text would change rows over the whole height of the
        // letters.
        int rows = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (marked.pixel(x, y) != plain.pixel(x, y)) {
                    ++rows;
                    break;
                }
            }
        }
        EXPECT_GE(rows, 1);
        EXPECT_LE(rows, 2);
    }
}

TEST(SparkButton, IconModeIsThirtyPixelsSquare)
{
    CSparkButton button;
    button.resize(120, 40);
    // Icon mode overrides the size set before: 120 by 40 becomes 30 by 30. The later call with
    // false changes the picture but doesn't leave the mode.
    button.SetPng(IDP_ADD, true);
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_TRUE(button.IsIconMode());
    button.SetPng(IDP_DELETE, false);
    EXPECT_TRUE(button.IsIconMode());
}

TEST(SparkColorEdit, NumberReadersFollowTheFormattedScan)
{
    // Under 0 the numbers have a decimal comma, under 1 a decimal point.
    SelectRuntimeLocale(0);
    QWidget host;
    CSparkColorEdit edit(&host);
    QLineEdit other(&host);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    struct Case { const char* text; bool ok; int value; };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "42abc" gives 42 and "+3x" gives 3. Text without a number at its start fails.
    const Case ints[] = {{"42abc", true, 42}, {"  -7", true, -7}, {"abc", false, 0}, {"", false, 0}, {"+3x", true, 3}};
    for (const Case& c : ints) {
        // Moves the focus away first, so that a failed read can be seen to bring it back to the
        // faulty field.
        other.setFocus();
        edit.setText(c.text);
        int v = -1;
        EXPECT_EQ(edit.GetInt(&v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_TRUE(edit.hasFocus() || QApplication::focusWidget() == &edit) << c.text;
    }
    double d = 0;
    // The exponent counts and the rest is ignored: 1,5 times 10 to the power of 3 is 1500. In "2e"
    // no digits follow the e, so only the 2 is read.
    edit.setText("1,5e3 m");
    EXPECT_TRUE(edit.GetDouble(&d));
    EXPECT_DOUBLE_EQ(d, 1500.0);
    edit.setText("2e");
    EXPECT_TRUE(edit.GetDouble(&d));
    EXPECT_DOUBLE_EQ(d, 2.0);
    edit.setText(",x");
    EXPECT_FALSE(edit.GetDouble(&d));
    edit.SetDouble(2.0);
    EXPECT_EQ(edit.text(), "2,00");
    // Two decimals are the default; a format changes that, and the locale's comma still replaces
    // the point: 3.14159 rounds to 3,142.
    edit.SetDouble(3.14159, u"%.3f");
    EXPECT_EQ(edit.text(), "3,142");
    edit.SetInt(-12);
    EXPECT_EQ(edit.text(), "-12");
    SelectRuntimeLocale(1);
    edit.setText("2.5");
    EXPECT_TRUE(edit.GetDouble(&d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    // The selection would outlive this test and change how later ones read numbers.
    SelectRuntimeLocale(0);
    EXPECT_TRUE(IsSparkColorControl(&edit));
    CSparkColorEditWithPng withPng;
    EXPECT_FALSE(IsSparkColorControl(&withPng));
}

TEST(SparkColorEdit, ReadOnlyAndDisabledAreGrey)
{
    CSparkColorEdit edit;
    EXPECT_EQ(ToColorRef(edit.palette().color(QPalette::Base)), 0xFFFFFFu);
    edit.setReadOnly(true);
    EXPECT_EQ(ToColorRef(edit.palette().color(QPalette::Base)), 0xEBEBEBu);
    edit.setReadOnly(false);
    edit.setEnabled(false);
    // A disabled widget draws from its own colour group, so that group is named here. Read-only
    // was taken back before, so the grey comes from the disabled state alone.
    EXPECT_EQ(ToColorRef(edit.palette().color(QPalette::Disabled, QPalette::Base)), 0xEBEBEBu);
}

TEST(SparkColorCombo, RowsReserveTheIconWidth)
{
    CSparkColorCombo combo;
    combo.addItems({"ohne", "mit"});
    // Icons are added in row order, and -1 stands for a row without one. A single picture reserves
    // 16 pixels for the whole combo; once it is removed the width falls back to 0.
    combo.AddItemIcon(-1);
    combo.AddItemIcon(IDP_STATE_OK);
    EXPECT_EQ(combo.GetIconWidth(), 16);
    combo.RemoveItemIcon(1);
    EXPECT_EQ(combo.GetIconWidth(), 0);
    combo.AddItemIcon(99999); // no picture: reserves nothing
    EXPECT_EQ(combo.GetIconWidth(), 0);

    // Disabled rows are grey; the row with an icon ends in it.
    CSparkColorCombo c2;
    c2.addItems({"a", "b"});
    c2.AddItemIcon(-1);
    c2.AddItemIcon(IDP_STATE_ALARM);
    QImage img(100, 22, QImage::Format_RGB32);
    // Black appears in none of the expected colours, so a pixel that DrawItem left untouched can't
    // pass for a painted one.
    img.fill(Qt::black);
    {
        // The painter lives in a block of its own: it must have ended before the pixels are read
        // and before a second one may paint on the same image.
        QPainter p(&img);
        c2.DrawItem(p, QRect(0, 0, 100, 22), 1, false);
    }
    EXPECT_EQ(ToColorRef(QColor(img.pixel(1, 1))), 0xFFFFFFu);
    // With a width of 100 and an icon of 16, x 86 falls into the last 16 columns, 84 to 99.
    EXPECT_NE(ToColorRef(QColor(img.pixel(86, 8))), 0xFFFFFFu);
    c2.setEnabled(false);
    {
        QPainter p(&img);
        c2.DrawItem(p, QRect(0, 0, 100, 22), 0, false);
    }
    EXPECT_EQ(ToColorRef(QColor(img.pixel(1, 1))), 0xEBEBEBu);
    // The height is given in rows, not in pixels.
    SetComboDropHeight(&c2, 7);
    EXPECT_EQ(c2.maxVisibleItems(), 7);
}

TEST(SparkColorEditWithPng, ClearIconEmptiesTheField)
{
    QWidget host;
    host.resize(220, 40);
    CSparkColorEditWithPng edit(&host);
    edit.setGeometry(0, 0, 200, 24);
    edit.SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    edit.SetCueText("Suchen");
    host.show();
    // Clicking the search icon of an empty field does nothing special.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(195, 12));
    EXPECT_TRUE(edit.text().isEmpty());
    edit.setText("Druck");
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(edit.text(), "Druck");
    // The field is 200 wide and the icon's margin 16, so x 195 hits the icon and the earlier click
    // at 100 the text. Only the icon clears the field.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(195, 12));
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(edit.textMargins().right(), 16);
}

TEST(SparkColorTab, HoverAndBaselineGap)
{
    QWidget host;
    host.resize(400, 40);
    CSparkColorTab tabs(&host);
    tabs.addTab("Allgemein");
    tabs.addTab("Grenzwerte");
    tabs.resize(400, 26);
    host.show();
    const QRect r1 = tabs.tabRect(1);
    QTest::mouseMove(&tabs, r1.center());
    EXPECT_EQ(tabs.GetHoveredTab(), 1);
    // Taken while the second tab is hovered; the baseline checks below use the same picture.
    QImage img = tabs.grab().toImage();
    const COLORREF hovered = ToColorRef(QColor(img.pixel(r1.left() + 8, r1.top() + 2)));
    EXPECT_LT(GetRValue(hovered), 0x20);
    EXPECT_GT(GetBValue(hovered), 0x80);
    // The baseline is broken under the selected tab and runs on elsewhere.
    const int y = tabs.tabRect(1).bottom();
    // The first tab added is the selected one, so the gap is expected under tab 0 although the
    // pointer is over tab 1.
    EXPECT_EQ(ToColorRef(QColor(img.pixel(tabs.tabRect(0).center().x(), y))), 0xEEEEEEu);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(390, y))), 0xDEDEDEu);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tabs, &leave);
    EXPECT_EQ(tabs.GetHoveredTab(), -1);
    // Cut corners show the strip background.
    EXPECT_EQ(ToColorRef(QColor(tabs.grab().toImage().pixel(r1.left(), r1.top()))), 0xEEEEEEu);
}

TEST(SparkProgressCtrl, PercentOfTheRange)
{
    // The percentage is relative to the range: 50 of 200 is 25. An empty range gives 0 instead of
    // a division by zero.
    CSparkProgressCtrl bar;
    bar.setRange(0, 200);
    bar.setValue(50);
    EXPECT_EQ(bar.GetPercent(), 25);
    bar.setRange(0, 0);
    EXPECT_EQ(bar.GetPercent(), 0);
    bar.setRange(0, 100);
    bar.setValue(40);
    // At 40 percent about 41 of the 102 columns are filled, so x 5 lies in the bar and x 60 on the
    // bare ground.
    bar.resize(102, 12);
    QImage img = bar.grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(5, 5))), 0x9D6300u);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(60, 5))), 0xEEEEEEu);
}

TEST(SparkStatic, StyleAndPicture)
{
    CSparkStatic label;
    label.SetStyle(13);
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(ToColorRef(label.palette().color(QPalette::WindowText)), 0x483F33u);
    // With true the label takes the fixed size of 30 by 30. The picture covers the pixel at 8, 8
    // but not the one at 25, 25, where the background must show.
    label.SetPng(IDP_STATE_OK, true);
    EXPECT_EQ(label.size(), QSize(30, 30));
    QImage img = label.grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(25, 25))), 0xEEEEEEu);
    EXPECT_NE(ToColorRef(QColor(img.pixel(8, 8))), 0xEEEEEEu);
}

TEST(SparkHeaderCtrl, FlatSectionsWithIndentedText)
{
    CSparkHeaderCtrl header(Qt::Horizontal);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Name", "Wert"});
    header.setModel(&model);
    header.resize(300, 24);
    header.show();
    const QImage img = header.grab().toImage();
    // Background everywhere, also beyond the last section and where dividers would be.
    EXPECT_EQ(ToColorRef(QColor(img.pixel(2, 2))), 0xDEDEDEu);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(header.sectionSize(0) - 1, 12))), 0xDEDEDEu);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(290, 12))), 0xDEDEDEu);
    // Text starts after the indent.
    int firstInk = -1;
    // Goes column by column from the left, so the first dark pixel found is the leftmost of the
    // text. If there is none, firstInk stays -1 and fails the comparison with the indent.
    for (int x = 0; x < 40 && firstInk < 0; ++x)
        for (int y = 0; y < 24; ++y)
            if (qGray(img.pixel(x, y)) < 0xA0) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, header.GetIndent());
}

TEST(SparkColorCombo, EditableCombosLookLikeTheOthers)
{
    QWidget host;
    host.resize(400, 100);
    CSparkColorCombo list(&host);
    list.setGeometry(10, 10, 160, 22);
    list.addItems({"USM 1", "USM 2"});
    CSparkColorCombo editable(&host);
    editable.setEditable(true); // as dialogs do after making the combo
    editable.setGeometry(200, 10, 160, 22);
    editable.addItems({"USM 1", "USM 2"});
    host.show();
    // The same arrow button and frame.
    const QImage a = list.grab().toImage(), b = editable.grab().toImage();
    // Starts one pixel left of the arrow and reaches the last column: 159 - kArrowWidth plus a
    // width of kArrowWidth + 1 ends at x 159. Both combos have the same size, so the cut-outs can
    // be compared as they are.
    const QRect button(160 - 1 - CSparkColorCombo::kArrowWidth, 0, CSparkColorCombo::kArrowWidth + 1, 22);
    EXPECT_EQ(a.copy(button), b.copy(button));
    EXPECT_EQ(ToColorRef(QColor(b.pixel(80, 0))), 0xDEDEDEu) << "the flat frame";
    // The edit part takes the combo's colours, also the text colour set later, and the grey
    // of a disabled combo.
    QLineEdit* edit = editable.lineEdit();
    ASSERT_TRUE(edit);
    // An edit reaching further right would cover the arrow button.
    EXPECT_LE(edit->geometry().right(), button.left());
    EXPECT_EQ(ToColorRef(edit->palette().color(QPalette::Active, QPalette::Text)), 0x483F33u);
    editable.SetTextColor(0x0000FF);
    EXPECT_EQ(ToColorRef(edit->palette().color(QPalette::Active, QPalette::Text)), 0x0000FFu);
    editable.setEnabled(false);
    EXPECT_EQ(ToColorRef(edit->palette().color(QPalette::Disabled, QPalette::Base)), 0xEBEBEBu);
    EXPECT_EQ(ToColorRef(edit->palette().color(QPalette::Disabled, QPalette::Text)), 0xDEDEDEu);
    // The palette only says what should be drawn; this pixel shows that the grey is really
    // painted.
    EXPECT_EQ(ToColorRef(QColor(editable.grab().toImage().pixel(80, 11))), 0xEBEBEBu);
    EXPECT_EQ(editable.currentText(), "USM 1");
}

TEST(SparkColorCombo, DropDownHintShowsWhileEmptyAlsoWithFocus)
{
    QWidget host;
    host.resize(220, 40);
    CSparkColorCombo combo;
    ASSERT_TRUE(combo.Create(true, QRect(0, 0, 200, 24), &host, 1001));
    combo.SetCueText("WWWWWWWW");
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    combo.setFocus();
    // Counts the pixels of the edit part that are not white. While the field is empty they come
    // mainly from the hint, whose wide letters leave plenty; asking for more than 20 keeps a few
    // stray ones from passing.
    auto ink = [&] {
        const QImage img = combo.lineEdit()->grab().toImage();
        int grey = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (ToColorRef(QColor(img.pixel(x, y))) != 0xFFFFFFu)
                    ++grey;
        return grey;
    };
    EXPECT_GT(ink(), 20);
    EXPECT_EQ(combo.objectName(), "ctrl1001");
    combo.setEditText("x");
    combo.addItem("USM 1");
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.currentText(), "USM 1");
}

TEST(SparkTabCtrl, PagesSwitchAndTheUsersChangeCanBeRefused)
{
    CSparkTabCtrl tabs;
    tabs.resize(400, 300);
    QList<CDlgChild*> pages;
    for (const char* title : {"Modbus", "Grenzwerte", "Verbindung"}) {
        pages << new CDlgChild;
        // AddPage returns the new page's index, 0, 1 and 2 here, and the first page added becomes
        // the current one.
        EXPECT_EQ(tabs.AddPage(pages.back(), title), pages.size() - 1);
    }
    tabs.show();
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_EQ(tabs.GetPageTitle(1), "Grenzwerte");
    QSignalSpy changed(&tabs, &CSparkTabCtrl::selChanged);
    bool refuse = false;
    std::vector<std::pair<int, int>> asked;
    // refuse is captured by reference, so setting it later changes the answer without a new
    // connection. Each question is noted as the pair of old and new page.
    QObject::connect(&tabs, &CSparkTabCtrl::selChanging, [&](int from, int to, bool* allow) {
        asked.emplace_back(from, to);
        *allow = !refuse;
    });
    // Clicks the strip as a user does; this way asks first, unlike SetCurSel further down.
    const auto click = [&](int tab) {
        QTest::mouseClick(tabs.TabStrip(), Qt::LeftButton, {}, tabs.TabStrip()->tabRect(tab).center());
    };
    click(2);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_TRUE(pages[2]->isVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_EQ(asked.back(), std::make_pair(0, 2));
    // A refused change keeps the page and puts the strip back.
    refuse = true;
    click(0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(tabs.TabStrip()->currentIndex(), 2);
    EXPECT_TRUE(pages[2]->isVisible());
    EXPECT_EQ(changed.count(), 1);
    // The program's own change asks nobody.
    const size_t questions = asked.size();
    // refuse is still set, yet the change succeeds, and it sends no selChanged either. With three
    // pages index 3 is out of range: the call returns false and page 1 stays selected.
    EXPECT_TRUE(tabs.SetCurSel(1));
    EXPECT_FALSE(tabs.SetCurSel(3));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_EQ(asked.size(), questions);
    EXPECT_EQ(changed.count(), 1);
    // The page area is flat in the window colour.
    EXPECT_EQ(PixelOf(tabs, 200, 200), 0xEEEEEEu);
}

// A text too long for the label is drawn elided in its middle; a path keeps its file name
// whole while the folders leave room for a quarter of the label.
TEST(ElidedLabel, ATooLongTextKeepsItsEndsAndAPathItsFileName)
{
    const QString name = QStringLiteral("Nordanlage_USM 1_TCP_16Dec26_1.log.csv");
    const QString folder = QStringLiteral("/home/service/Dokumente/Quorvalent/Nordanlage/Aufzeichnungen/2026");
    CElidedLabel label;
    const QFontMetrics metrics = label.fontMetrics();
    // Measured with the slash, because the slash is drawn in front of the name too. For a width of
    // 240 the second case gives a label of 480 and leaves 240 for the folders, more than the
    // quarter of 120. The third gives 270 and leaves 30, less than the quarter of about 67, so the
    // name is shortened as well.
    const int nameWidth = metrics.horizontalAdvance(u'/' + name);
    const struct
    {
        QString text;
        int width;
        bool whole;     // drawn as it is
        bool keepsName; // the file name is drawn whole
    } cases[] = {
        {folder + u'/' + name, metrics.horizontalAdvance(folder + u'/' + name) + 4, true, true},
        {folder + u'/' + name, nameWidth * 2, false, true},
        {folder + u'/' + name, nameWidth + nameWidth / 8, false, false}, // too little for the folders
        {name, metrics.horizontalAdvance(name) / 2, false, false},
    };
    for (const auto& c : cases) {
        label.setText(c.text);
        label.resize(c.width, 20);
        const QString shown = label.ShownText();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_EQ(shown == c.text, c.whole);
        // The last case has no folder and thus no slash, so this is false for it in any event.
        EXPECT_EQ(shown.endsWith(u'/' + name), c.keepsName);
        if (!c.whole) {
            // U+2026 is the ellipsis. Together with the unchanged first and last characters it
            // shows that the cut lies within the text and not at an end.
            EXPECT_TRUE(shown.contains(QChar(0x2026)));
            EXPECT_EQ(shown.front(), c.text.front());
            EXPECT_EQ(shown.back(), c.text.back());
        }
    }
}
