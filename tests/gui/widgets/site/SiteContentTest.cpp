// The site overview's table: columns, hovered row, clicks that ask for a meter's dashboard.
#include "support/DiagnosisTestSupport.h"
#include "core/platform/AppEvent.h"
#include "gui/widgets/site/WidgetSiteContent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QTest>

namespace {

// The main form as far as the site table talks to it: it records the meters it is asked for.
class CFormStub : public QWidget
{
public:
    std::vector<std::uintptr_t> shown;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_SHOW_METER) {
            shown.push_back(static_cast<CAppEvent*>(e)->wParam());
            return true;
        }
        return QWidget::event(e);
    }
};

class SiteContentTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        theApp.SetSiteName("Nord");
        m_frame.form = &m_form;
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(theApp.GetMeters().back());
        theApp.SetSiteName({});
        DiagnosisTest::TearDown();
    }

    CUSM* AddMeter(const QString& name) { return theApp.AddUsm(sUsmSettings{}, name, 0, 0, false); }

    CTestFrame m_frame;
    CFormStub m_form;
};

TEST_F(SiteContentTest, ColumnsFillTheWidthAndNarrowClientsScroll)
{
    AddMeter("M1");
    CWidgetSiteContent w(&m_frame);
    m_frame.resize(1400, 400);
    m_frame.show();
    w.resize(1300, 300);
    const auto& widths = w.ColumnWidths();
    int sum = 0;
    for (const int width : widths)
        sum += width;
    EXPECT_EQ(sum, 1300);
    EXPECT_FALSE(w.HasScrollBar(Qt::Horizontal));
    w.resize(800, 300);
    EXPECT_EQ(w.GetContentSize().width(), 1001);
    EXPECT_TRUE(w.HasScrollBar(Qt::Horizontal));
    EXPECT_EQ(w.GetContentSize().height(), 80);
}

TEST_F(SiteContentTest, ClickOnARowAsksForItsMeter)
{
    AddMeter("M1");
    CUSM* second = AddMeter("M2");
    m_frame.resize(1100, 400);
    auto* w = new CWidgetSiteContent(&m_frame);
    w->setGeometry(0, 0, 1100, 400);
    m_frame.show();

    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 20)); // header
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 100)); // second meter
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 150)); // below the last meter
    QCoreApplication::sendPostedEvents(&m_form);
    ASSERT_EQ(m_form.shown.size(), 1u);
    EXPECT_EQ(m_form.shown[0], reinterpret_cast<std::uintptr_t>(second));
}

TEST_F(SiteContentTest, HoveredRowIsHighlightedAndAMeterWithoutStatusShowsNoConnection)
{
    AddMeter("M1");
    AddMeter("M2");
    m_frame.resize(1100, 400);
    auto* w = new CWidgetSiteContent(&m_frame);
    w->setGeometry(0, 0, 1100, 400);
    m_frame.show();
    QCursor::setPos(w->mapToGlobal(QPoint(300, 60)));
    w->OnHoverChanged(true);
    EXPECT_EQ(w->GetHoveredRow(), 0);
    QImage image = w->grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 45), QColor(0x38, 0x7D, 0xBA));
    w->OnHoverChanged(false);
    EXPECT_EQ(w->GetHoveredRow(), -1);
    image = w->grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 45), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(150, 85), QColor(0xEB, 0xEB, 0xEB));

    const QRect state = w->ToolTips().GetToolRect(CWidgetSiteContent::TOOLS_PER_ROW * 1 + 1);
    ASSERT_FALSE(state.isEmpty());
    EXPECT_EQ(w->ToolTips().TextAt(state.center()), "keine Verbindung");
    EXPECT_TRUE(w->ToolTips().GetToolRect(CWidgetSiteContent::TOOLS_PER_ROW * 1 + 2).isEmpty());
}

} // namespace
