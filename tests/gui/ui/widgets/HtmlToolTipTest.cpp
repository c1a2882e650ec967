#include "gui/ui/widgets/HtmlToolTip.h"
#include "gui/ui/widgets/TipWindow.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The pointer moves there: the real cursor too, since Qt sends moves of its own from where
// the cursor is (an earlier test may have left it anywhere).
void Move(QWidget* w, QPoint p)
{
    QCursor::setPos(w->mapToGlobal(p));
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The block of the tip's document that holds a text.
QTextBlock BlockWith(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
        if (b.text().contains(text))
            return b;
    return QTextBlock();
}

// A transducer's tip as the electronics widget writes it; the left half of the widget
// has one, the right half none.
struct Fixture
{
    QWidget owner;
    CHtmlToolTip tip{&owner};
    QString value = QStringLiteral("343.21");
    int asked = 0;
    Fixture()
    {
        owner.resize(400, 300);
        tip.SetInitialDelay(200);
        tip.SetCssStyle(QStringLiteral("td"),
                        QStringLiteral("font-size: 10pt; font-family:\"Arial\"; color:#483F33;"));
        tip.SetTextSource([this](const QPoint& p) {
            ++asked;
            if (p.x() >= 200)
                return QString();
            return QStringLiteral("<b>Pfad 2.1</b>\n<table border=0 padding=0>"
                                  "<tr><td>SoS</td><td><right>%1</right></td><td>m/s</td></tr>"
                                  "<tr><td>AGC 2.1</td><td><right>7</right></td><td>dB</td></tr></table>"
                                  "<b>Fehler:</b>\nSignal zu klein\n")
                .arg(value);
        });
        owner.show();
    }
    bool WaitShown() { return QTest::qWaitFor([&] { return tip.IsVisible(); }, 5000); }
};

} // namespace

TEST(CHtmlToolTip, ShowsTheOwnersHtmlAfterTheDelay)
{
    Fixture f;
    Move(&f.owner, {50, 50});
    EXPECT_FALSE(f.tip.IsVisible()) << "not before the delay";
    ASSERT_TRUE(f.WaitShown());
    const QTextDocument& doc = f.tip.Window()->Document();
    // Bold title, right-aligned value cell, the td style, line breaks kept.
    const QTextBlock title = BlockWith(doc, "Pfad 2.1");
    ASSERT_TRUE(title.isValid());
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextBlock value = BlockWith(doc, "343.21");
    ASSERT_TRUE(value.isValid());
    EXPECT_TRUE(value.blockFormat().alignment() & Qt::AlignRight);
    // The style's colour as written: "#483F33".
    EXPECT_EQ(value.begin().fragment().charFormat().foreground().color(), QColor(0x48, 0x3F, 0x33));
    EXPECT_FALSE(BlockWith(doc, "SoS").blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(BlockWith(doc, "Signal zu klein").isValid());
    EXPECT_FALSE(doc.toPlainText().contains("<right>"));
    // Below and right of the pointer, and no wider than its text needs.
    EXPECT_EQ(f.tip.Window()->pos(), f.owner.mapToGlobal(QPoint(50, 50)) + CHtmlToolTip::kPointerOffset);
    EXPECT_LT(f.tip.Window()->width(), CHtmlToolTip::kMaxWidth);
}

TEST(CHtmlToolTip, RefreshFollowsLiveValuesAndHidesOnEmptyText)
{
    Fixture f;
    Move(&f.owner, {50, 50});
    ASSERT_TRUE(f.WaitShown());
    const QPoint place = f.tip.Window()->pos();
    f.value = QStringLiteral("344.00");
    f.tip.Refresh();
    EXPECT_TRUE(f.tip.GetText().contains("344.00"));
    EXPECT_TRUE(BlockWith(f.tip.Window()->Document(), "344.00").isValid());
    EXPECT_EQ(f.tip.Window()->pos(), place) << "new values stay in place";
    // A place without a text hides the tip; a refresh of a hidden tip asks nothing.
    Move(&f.owner, {250, 50});
    EXPECT_FALSE(f.tip.IsVisible());
    const int asked = f.asked;
    f.tip.Refresh();
    EXPECT_EQ(f.asked, asked);
    // Back over the transducer it shows again; leaving the widget hides it.
    Move(&f.owner, {60, 50});
    ASSERT_TRUE(f.WaitShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.owner, &leave);
    EXPECT_FALSE(f.tip.IsVisible());
}

TEST(CHtmlToolTip, ToolRectLimitsWhereItShows)
{
    Fixture f;
    f.tip.SetToolRect(QRect(0, 0, 100, 100));
    Move(&f.owner, {150, 150});
    QTest::qWait(400);
    EXPECT_FALSE(f.tip.IsVisible());
    Move(&f.owner, {20, 20});
    EXPECT_TRUE(f.WaitShown());
}
