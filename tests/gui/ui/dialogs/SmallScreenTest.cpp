// Dialogs on a small screen (1024 x 600, the offscreen screen of small-screen.json): the
// real screen's work area, no stand-in.
#include "gui/ui/dialogs/DlgBase.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Forty rows in a layout: far taller than the screen.
class TallDialog : public CDlgBase
{
public:
    QPushButton* ok;
    TallDialog() : CDlgBase(606, nullptr)
    {
        auto* layout = new QVBoxLayout(this);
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
    EXPECT_FALSE(d.ScrollBar(Qt::Horizontal));
    d.Scroll(Qt::Vertical, EScrollRequest::Bottom);
    const QRect ok(d.ok->mapToGlobal(QPoint(0, 0)), d.ok->size());
    EXPECT_TRUE(work.contains(ok)) << "OK is on the screen once scrolled to the end";
}

TEST(SmallScreen, DialogThatFitsIsLeftAlone)
{
    CDlgBase d(606, nullptr);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLineEdit(&d));
    d.resize(400, 300);
    d.show();
    EXPECT_EQ(d.size(), QSize(400, 300));
    EXPECT_FALSE(d.ScrollBar(Qt::Vertical) || d.ScrollBar(Qt::Horizontal));
}
