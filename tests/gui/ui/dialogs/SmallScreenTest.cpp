// Dialogs on a small screen (1024 x 600, the offscreen screen of small-screen.json): the
// real screen's work area, no stand-in.
#include "core/platform/MessageBox.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/SparkMessageBox.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Forty rows in a layout: far taller than the screen.
class TallDialog : public CDlgBase
{
public:
    // Public so that a test can ask where the button lies on the screen.
    QPushButton* ok;
    TallDialog() : CDlgBase(606, nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        // Forty rows of at least 28 pixels make 1120, so the fields alone pass the 600 pixels of
        // the screen before spacing and the button are added.
        for (int i = 0; i < 40; ++i) {
            auto* edit = new QLineEdit(this);
            edit->setMinimumHeight(28);
            layout->addWidget(edit);
        }
        ok = new QPushButton("OK", this);
        layout->addWidget(ok);
    }
};

} // namespace

// The other tests rest on this size: on a taller screen the tall dialog could fit without a scroll
// bar, and its test would fail for a reason that has nothing to do with the dialog.
TEST(SmallScreen, TheScreenIsSmall)
{
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 600));
}

TEST(SmallScreen, TallLaidOutDialogFitsAndScrolls)
{
    TallDialog d;
    d.show();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(d.geometry())) << "the whole window lies on the screen";
    ASSERT_TRUE(d.ScrollBar(Qt::Vertical));
    // Only the height is too much; a bar across the bottom would mean that the fitted window had
    // become too narrow for its content.
    EXPECT_FALSE(d.ScrollBar(Qt::Horizontal));
    d.Scroll(Qt::Vertical, EScrollRequest::Bottom);
    // Taken after the scroll, because the button moves with the content and its global position
    // changes.
    const QRect ok(d.ok->mapToGlobal(QPoint(0, 0)), d.ok->size());
    EXPECT_TRUE(work.contains(ok)) << "OK is on the screen once scrolled to the end";
}

TEST(SmallScreen, DialogThatFitsIsLeftAlone)
{
    // One field at 400 x 300 is well inside 1024 x 600, so showing the dialog must neither resize
    // it nor give it a bar in either direction.
    CDlgBase d(606, nullptr);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLineEdit(&d));
    d.resize(400, 300);
    d.show();
    EXPECT_EQ(d.size(), QSize(400, 300));
    EXPECT_FALSE(d.ScrollBar(Qt::Vertical) || d.ScrollBar(Qt::Horizontal));
}

TEST(SmallScreen, AMessageBoxTallerThanTheScreenScrollsItsTextAndKeepsItsButtonOnIt)
{
    // As a site file of 199 meters behind one connection reports them.
    QStringList paragraphs;
    // 199 paragraphs with a blank line between them make at least 397 lines, which 600 pixels
    // cannot hold at a readable size.
    for (int i = 1; i <= 199; ++i)
        paragraphs << QStringLiteral("The site file /home/user/.local/share/Quorvalent/Anlage.xml: USM M%1 is reached "
                                     "through the same connection as USM M0 and was not loaded.")
                          .arg(i);
    CSparkMessageBox box(nullptr, MB_OK | MB_ICONWARNING, paragraphs.join(QStringLiteral("\n\n")));
    box.show();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(box.geometry())) << "the whole box lies on the screen";
    // Nothing is scrolled before this check, unlike in the tall dialog: the button must be in view
    // as soon as the box opens.
    CSparkButton* ok = box.GetButton(IDOK);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(work.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))) << "OK is on the screen";
    const auto* area = box.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the rest of the text is a scroll away";

    // A box that fits shows its text as it is.
    CSparkMessageBox small(nullptr, MB_OK, paragraphs.first());
    small.show();
    EXPECT_FALSE(small.findChild<QScrollArea*>());
}
