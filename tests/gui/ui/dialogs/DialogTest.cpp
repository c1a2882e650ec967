#include "core/platform/MessageBox.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/DialogFit.h"
#include "gui/ui/dialogs/DialogTemplate.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/DlgBaseRezisable.h"
#include "gui/ui/dialogs/DlgChild.h"
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>
#include "gui/ui/style/UiStyle.h"
#include <gtest/gtest.h>

TEST(DialogFit, FitsTheWorkArea)
{
    const QRect work(0, 0, 800, 600);
    // Fits: unchanged, no bars.
    sDialogFit f = ComputeDialogFit(QRect(10, 10, 400, 300), work, 17, 17);
    EXPECT_FALSE(f.needH || f.needV);
    EXPECT_EQ(f.window, QRect(10, 10, 400, 300));
    // Slightly wider and within a bar's height of the height: both bars.
    f = ComputeDialogFit(QRect(0, 0, 810, 590), work, 17, 17);
    EXPECT_TRUE(f.needH && f.needV);
    EXPECT_EQ(f.window, QRect(0, 0, 800, 590).translated(0, 5));
    // Taller than a second monitor: fitted to that one, centred.
    f = ComputeDialogFit(QRect(900, 50, 300, 700), QRect(800, 0, 1024, 600), 17, 17);
    EXPECT_TRUE(f.needV);
    EXPECT_FALSE(f.needH);
    EXPECT_EQ(f.window, QRect(800 + (1024 - 300) / 2, 0, 300, 600));
}

namespace {
class Dialog : public CDlgBase
{
public:
    QLabel* label;
    QLineEdit* above;
    QLineEdit* below;
    QPushButton* ok;
    QCheckBox* check;
    explicit Dialog(const QSize& size = QSize(300, 200)) : CDlgBase(606, nullptr)
    {
        resize(size);
        label = new QLabel("Grenzwerte", this);
        label->setGeometry(10, 10, 200, 20);
        above = new QLineEdit(this);
        above->setGeometry(10, 40, 100, 20);
        SetCtrlId(above, 1000);
        below = new QLineEdit(this);
        below->setGeometry(10, 80, 100, 20);
        SetCtrlId(below, 1001);
        ok = new QPushButton("OK", this);
        ok->setGeometry(10, 150, 80, 26);
        check = new QCheckBox("x", this);
    }
    bool OnInitDialog() override
    {
        CDlgBase::OnInitDialog();
        SkinButtons();
        AddLabelSeparator(label, 13);
        AddSeparatorBetween(1000, 1001);
        return true;
    }
};
} // namespace

TEST(CDlgBase, SeparatorsBackgroundAndSkinnedButtons)
{
    Dialog d;
    d.AddSeparatorRect(QRect(5, 5, 3, 1)); // before initialisation: kept as given
    d.SetWorkAreaForTest(QRect(0, 0, 1000, 800));
    d.show();
    EXPECT_EQ(d.GetFullWidth(), 300);
    EXPECT_EQ(d.GetFullHeight(), 200);
    ASSERT_EQ(d.GetSeparators().size(), 3u);
    const QRect labelLine = d.GetSeparators()[1];
    EXPECT_EQ(d.label->width(), MeasureText("Grenzwerte", 13).width() + 10);
    EXPECT_EQ(labelLine.left(), 10 + d.label->width());
    EXPECT_EQ(labelLine.left() + labelLine.width(), 290);
    EXPECT_EQ(d.GetSeparators()[2], QRect(10, 70, 280, 1));
    EXPECT_EQ(d.ScrollBar(Qt::Vertical), nullptr);
    const QImage img = d.grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(200, 120))), 0xEEEEEEu);
    EXPECT_EQ(ToColorRef(QColor(img.pixel(150, 70))), 0xDEDEDEu);
    // The push button got the skin (the flat light frame), the check box did not.
    EXPECT_TRUE(d.ok->property("skinned").toBool());
    EXPECT_FALSE(d.check->property("skinned").toBool());
    EXPECT_EQ(ToColorRef(QColor(d.ok->grab().toImage().pixel(40, 0))), 0xDEDEDEu);
    // Return on a skinned button clicks it once and never reaches the dialog.
    QSignalSpy clicked(d.ok, &QPushButton::clicked);
    QSignalSpy accepted(&d, &QDialog::accepted);
    QTest::keyClick(d.ok, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
}

TEST(CDlgBase, OversizedDialogScrollsItsContent)
{
    Dialog d(QSize(400, 1000));
    d.SetWorkAreaForTest(QRect(0, 0, 800, 600));
    d.show();
    ASSERT_TRUE(d.ScrollBar(Qt::Vertical));
    EXPECT_EQ(d.ScrollBar(Qt::Horizontal), nullptr);
    EXPECT_EQ(d.height(), 600);
    EXPECT_EQ(d.Content()->parentWidget()->size(), QSize(400, 600)) << "the whole width beside the bar";
    EXPECT_EQ(d.GetFullHeight(), 1000);
    const auto below = [&] { return d.below->mapTo(&d, QPoint(0, 0)).y(); };
    const int before = below();
    QWheelEvent wheel(QPointF(20, 20), d.mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&d, &wheel);
    EXPECT_EQ(d.GetScrollPos(Qt::Vertical), 50);
    EXPECT_EQ(below(), before - 50);
    // A wheel that no control takes reaches the scrolled area and scrolls the dialog too.
    QCoreApplication::sendEvent(d.Content()->parentWidget(), &wheel);
    EXPECT_EQ(d.GetScrollPos(Qt::Vertical), 100);
    d.Scroll(Qt::Vertical, EScrollRequest::PageDown);
    EXPECT_EQ(d.GetScrollPos(Qt::Vertical), 350);
    d.Scroll(Qt::Vertical, EScrollRequest::Bottom);
    EXPECT_EQ(d.GetScrollPos(Qt::Vertical), d.ScrollBar(Qt::Vertical)->maximum());
    // The last position shows the content's bottom at the window's bottom.
    EXPECT_EQ(d.ScrollBar(Qt::Vertical)->maximum(), 1000 - 600);
    d.Scroll(Qt::Vertical, EScrollRequest::Top);
    EXPECT_EQ(below(), before);
    // Separators scroll with the content.
    d.Scroll(Qt::Vertical, EScrollRequest::Thumb, 60);
    EXPECT_EQ(ToColorRef(QColor(d.grab().toImage().pixel(150, 70 - 60))), 0xDEDEDEu);

    // A dialog without a vertical bar stays where it is on the wheel.
    Dialog small;
    small.SetWorkAreaForTest(QRect(0, 0, 800, 600));
    small.show();
    QCoreApplication::sendEvent(&small, &wheel);
    EXPECT_EQ(small.GetScrollPos(Qt::Vertical), 0);
}

namespace {
// A dialog laid out as the program's real dialogs are: rows in a layout whose minimum
// height is far more than a small screen's.
class LaidOut : public CDlgBase
{
public:
    QPushButton* ok;
    QLineEdit* first;
    explicit LaidOut(int rows) : CDlgBase(606, nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < rows; ++i) {
            auto* edit = new QLineEdit(this);
            edit->setMinimumHeight(30);
            layout->addWidget(edit);
            if (i == 0)
                first = edit;
        }
        ok = new QPushButton("OK", this);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

bool InsideWindow(QWidget* control, QWidget* window)
{
    return window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}
} // namespace

TEST(CDlgBase, LaidOutDialogShrinksAndScrollsToItsButtons)
{
    LaidOut d(30);
    d.SetWorkAreaForTest(QRect(0, 0, 1024, 600));
    d.show();
    ASSERT_GT(d.GetFullHeight(), 600);
    EXPECT_LE(d.height(), 600) << "the layout's minimum no longer holds the window";
    ASSERT_TRUE(d.ScrollBar(Qt::Vertical));
    EXPECT_FALSE(d.ScrollBar(Qt::Horizontal));
    EXPECT_TRUE(d.ScrollBar(Qt::Vertical)->isVisible());
    EXPECT_FALSE(InsideWindow(d.ok, &d));
    d.Scroll(Qt::Vertical, EScrollRequest::Bottom);
    QCoreApplication::processEvents();
    EXPECT_TRUE(InsideWindow(d.ok, &d)) << "OK can be reached";
    // A relayout (here from a new size) keeps the scrolled place.
    const int pos = d.GetScrollPos(Qt::Vertical);
    d.resize(d.width() + 20, d.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(d.GetScrollPos(Qt::Vertical), pos);
    EXPECT_TRUE(InsideWindow(d.ok, &d));
    QSignalSpy accepted(&d, &QDialog::accepted);
    d.ok->click();
    EXPECT_EQ(accepted.count(), 1);
}

// A laid-out dialog sized in dialog units wider than a small screen narrows to the work area,
// as far as its layout allows, instead of scrolling its right side away.
TEST(CDlgBase, LaidOutDialogWiderThanTheWorkAreaNarrowsToIt)
{
    LaidOut d(2);
    d.resize(1085, 300);
    d.SetWorkAreaForTest(QRect(0, 0, 1024, 768));
    d.show();
    EXPECT_EQ(d.width(), 1024);
    EXPECT_EQ(d.height(), 300);
    EXPECT_FALSE(d.ScrollBar(Qt::Horizontal));
    EXPECT_FALSE(d.ScrollBar(Qt::Vertical));
    QCoreApplication::processEvents();
    EXPECT_TRUE(InsideWindow(d.ok, &d));
    EXPECT_TRUE(InsideWindow(d.first, &d));
}

TEST(CDlgBase, ContentKeepsTheWindowsLayoutMargins)
{
    // Controls stand where a plain dialog with the same layout puts them.
    QDialog plain;
    auto* layout = new QVBoxLayout(&plain);
    auto* edit = new QLineEdit(&plain);
    layout->addWidget(edit);
    plain.show();
    LaidOut d(1);
    d.SetWorkAreaForTest(QRect(0, 0, 1600, 1200));
    d.show();
    EXPECT_EQ(d.first->mapTo(&d, QPoint(0, 0)), edit->mapTo(&plain, QPoint(0, 0)));
}

TEST(CDlgBase, InitialisedBeforeShowKeepsItsGivenSize)
{
    // As the site dialogs do: size from the template, then initialised in the constructor.
    LaidOut d(2);
    d.resize(500, 260);
    d.OnInitDialog();
    EXPECT_EQ(d.size(), QSize(500, 260));
    EXPECT_EQ(d.GetFullWidth(), 500);
    d.SetWorkAreaForTest(QRect(0, 0, 1600, 1200));
    d.show();
    EXPECT_EQ(d.size(), QSize(500, 260));
    EXPECT_FALSE(d.ScrollBar(Qt::Vertical));
    // Without a given size it takes the one its layout asks for.
    LaidOut unsized(2);
    unsized.OnInitDialog();
    EXPECT_GE(unsized.width(), unsized.sizeHint().width());
    EXPECT_GE(unsized.height(), unsized.sizeHint().height());
}

namespace {
class Resizable : public CDlgBaseRezisable
{
public:
    QPushButton* ok;
    QPushButton* other;
    QLineEdit* edit;
    Resizable() : CDlgBaseRezisable(620, nullptr)
    {
        resize(300, 200);
        ok = new QPushButton("OK", this);
        ok->setDefault(true);
        ok->setGeometry(200, 160, 80, 26);
        other = new QPushButton("Mehr", this);
        other->setGeometry(100, 160, 80, 26);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 10, 280, 140);
        m_separatorLines.push_back(155);
    }
    bool OnInitDialog() override
    {
        CDlgBaseRezisable::OnInitDialog();
        SkinButtons();
        AddAnchor(ok, BOTTOM_RIGHT);
        AddAnchor(edit, TOP_LEFT, BOTTOM_RIGHT);
        return true;
    }
};
} // namespace

TEST(CDlgBaseRezisable, AnchorsMinimumAndDefaultButtonLook)
{
    Resizable d;
    d.show();
    EXPECT_EQ(d.minimumSize(), QSize(300, 200));
    EXPECT_FALSE(d.ok->property("skinned").toBool());
    EXPECT_TRUE(d.other->property("skinned").toBool());
    d.resize(400, 260);
    EXPECT_EQ(d.ok->geometry(), QRect(300, 220, 80, 26));
    EXPECT_EQ(d.edit->geometry(), QRect(10, 10, 380, 200));
    const QImage img = d.grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(395, 155))), 0xDEDEDEu);
}

TEST(CDlgChild, OkAndCancelGoToTheHoldingDialog)
{
    QDialog holder;
    auto* page = new CDlgChild(&holder);
    QSignalSpy accepted(&holder, &QDialog::accepted);
    holder.show();
    page->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(accepted.count(), 1);
}

TEST(DialogTemplate, LayoutOfTheBuffer)
{
    DialogTemplate t("Bericht", 0x80C80000, 0, 0, 184, 65, "MS Shell Dlg", 8);
    const QByteArray& b = t.Buffer();
    auto dword = [&](int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); };
    auto word = [&](int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); };
    EXPECT_EQ(dword(0), 0x80C80000u | DS_SETFONT);
    EXPECT_EQ(word(14), 184);
    EXPECT_EQ(word(16), 65);
    EXPECT_EQ(word(18), 0); // menu
    EXPECT_EQ(word(20), 0); // class
    EXPECT_EQ(word(22), 'B');
    const int afterTitle = 22 + 8 * 2;
    EXPECT_EQ(word(afterTitle), 8);
    t.AddStatic("Name", 0x50000000, 0, 7, 7, 50, 8, 1037);
    t.AddEdit("", 0x50810080, 0, 60, 7, 100, 12, 1052);
    t.AddButton("OK", 0x50010001, 0, 20, 40, 50, 14, IDOK);
    EXPECT_EQ(t.ItemCount(), 3);
    // The first item starts at the next multiple of 4 after the face name.
    const int faceEnd = afterTitle + 2 + 13 * 2;
    const int item = (faceEnd + 3) & ~3;
    EXPECT_EQ(dword(item), 0x50000000u);
    EXPECT_EQ(word(item + 16), 1037);
    EXPECT_EQ(word(item + 18), 0xFFFF);
    EXPECT_EQ(word(item + 20), DLG_ATOM_STATIC);

    std::unique_ptr<CDlgBase> dialog(BuildDialog(b, nullptr));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Bericht");
    EXPECT_EQ(dialog->size(), GetDialogTemplateSize(dialog.get(), QSize(184, 65)));
    auto* edit = qobject_cast<QLineEdit*>(FindCtrl(dialog.get(), 1052));
    ASSERT_TRUE(edit);
    const QSize at = GetDialogTemplateSize(dialog.get(), QSize(60, 7));
    EXPECT_EQ(edit->geometry(), QRect(QPoint(at.width(), at.height()), GetDialogTemplateSize(dialog.get(), QSize(100, 12))));
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    qobject_cast<QPushButton*>(FindCtrl(dialog.get(), IDOK))->click();
    EXPECT_EQ(accepted.count(), 1);
    // A cut-off buffer is refused, not read past its end.
    EXPECT_EQ(BuildDialog(b.left(b.size() - 3), nullptr), nullptr);
    EXPECT_EQ(BuildDialog(QByteArray(), nullptr), nullptr);
}
