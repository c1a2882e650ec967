// The site overview's table: columns, hovered row, clicks that ask for a meter's dashboard.
#include "support/DiagnosisTestSupport.h"
#include "support/ExpertPass.h"
#include "support/TestLanguages.h"
#include "core/widgets/site/SiteContentLayout.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/widgets/site/WidgetSiteContent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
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
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        DiagnosisTest::TearDown();
    }

    CUSM* AddMeter(const QString& name) { return theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                                               sUsmSettings{}, name, 0, 0, false); }

    CTestFrame m_frame;
    CFormStub m_form;
};

// A heading wider than its column, in the narrowest layout, ends in an ellipsis inside it,
// in every language: no letter is cut at the column's edge.
TEST_F(SiteContentTest, HeadingsWiderThanTheirColumnEndInAnEllipsis)
{
    AddMeter("M1");
    CWidgetSiteContent w(&m_frame);
    m_frame.resize(1400, 400);
    w.resize(SITE_MIN_WIDTH, 300);
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SelectTestLanguage(language.index);
        CAppEvent changed(WM_APP_LANGUAGE_CHANGED);
        QCoreApplication::sendEvent(&w, &changed);
        const std::array<int, SITE_COLUMNS> widths = w.ColumnWidths();
        const QImage image = w.grab().toImage();
        int right = 0;
        for (int c = 0; c < SITE_COLUMNS; ++c) {
            right += widths[static_cast<std::size_t>(c)];
            if (c == SITE_FLOW)
                continue; // centred
            // The last two pixels of the heading's cell hold no letter.
            bool letter = false;
            for (int x = right - 2; x < right; ++x)
                for (int y = 8; y < SITE_ROW_HEIGHT - 8; ++y)
                    letter |= qGray(image.pixel(x, y)) < 0xB0;
            EXPECT_FALSE(letter) << language.code << ", column " << c;
        }
    }
    SelectTestLanguage(LANG_DE);
}

// A meter's name wider than its column ends in an ellipsis inside it: no letter stands at
// the column's edge or in the indent before the serial number.
TEST_F(SiteContentTest, ALongMeterNameEndsInAnEllipsisInItsColumn)
{
    AddMeter("Verdichterstation Nordstrang Eingang Messstrecke 2");
    CWidgetSiteContent w(&m_frame);
    m_frame.resize(1400, 400);
    w.resize(SITE_MIN_WIDTH, 300);
    const int right = w.ColumnWidths()[SITE_NAME];
    const QImage image = w.grab().toImage();
    const auto letterIn = [&image](int left, int end) {
        for (int x = left; x < end; ++x)
            for (int y = SITE_ROW_HEIGHT + 8; y < 2 * SITE_ROW_HEIGHT - 8; ++y)
                if (qGray(image.pixel(x, y)) < 0xB0)
                    return true;
        return false;
    };
    EXPECT_TRUE(letterIn(SITE_CELL_INDENT, right / 2));
    EXPECT_FALSE(letterIn(right - 2, right + SITE_CELL_INDENT));
}

// On a laptop's screen, and on a 1024-pixel one (whose window leaves the table about 980
// pixels), every heading is whole in every language without scrolling: a column whose
// heading needs it takes the width the value columns can spare, also after a language change.
TEST_F(SiteContentTest, HeadingsTakeTheWidthTheValueColumnsCanSpare)
{
    static const unsigned HEADINGS[SITE_COLUMNS] = {IDS_USM,  IDS_METER_BODY_NO, IDS_STATUS, IDS_PERFORMANCE,
                                                    IDS_FLOW, IDS_GAS_VELOCITY, IDS_SOS,    IDS_SWITCHES};
    AddMeter("M1");
    CWidgetSiteContent w(&m_frame);
    m_frame.resize(1400, 400);
    m_frame.show();
    const QFontMetrics metrics(GetStyleFont(2)); // the headings' font
    for (const int client : {1340, 980}) {
        w.resize(client, 300);
        for (const sTestLanguage& language : TEST_LANGUAGES) {
            SCOPED_TRACE(testing::Message() << language.code << ", " << client << " px");
            SelectTestLanguage(language.index);
            CAppEvent changed(WM_APP_LANGUAGE_CHANGED);
            QCoreApplication::sendEvent(&w, &changed);
            const std::array<int, SITE_COLUMNS> widths = w.ColumnWidths();
            int sum = 0;
            for (int c = 0; c < SITE_COLUMNS; ++c) {
                const QString heading = LoadLangString(HEADINGS[c]);
                const int needed = metrics.horizontalAdvance(heading) + SITE_CELL_INDENT;
                EXPECT_LE(needed, widths[static_cast<std::size_t>(c)]) << "\"" << heading.toStdString() << "\"";
                sum += widths[static_cast<std::size_t>(c)];
            }
            EXPECT_EQ(sum, w.GetContentSize().width());
            EXPECT_EQ(sum, client);
            EXPECT_FALSE(w.HasScrollBar(Qt::Horizontal));
        }
    }
    SelectTestLanguage(LANG_DE);
}

// The columns fill the client; a client narrower than the columns need scrolls over what
// they need.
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
    w.resize(600, 300);
    EXPECT_GT(w.GetContentSize().width(), 600);
    EXPECT_LT(w.GetContentSize().width(), SITE_MIN_WIDTH);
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

// The x span of the pixels darker than the background in a band of a column.
std::pair<int, int> InkSpan(const QImage& image, int left, int right, int top, int bottom)
{
    int first = right, last = left - 1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (QColor(image.pixel(x, y)).lightness() < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(SiteContentTest, HeadingsLineUpWithTheirValues)
{
    CUSM* meter = AddMeter("M1");
    meter->SetMatrixVersion(VERSION);
    meter->GetValueStore()->Init(DEPTH);
    FeedNormal(*meter);
    SetStatus(*meter, 0);
    auto* w = new CWidgetSiteContent(&m_frame);
    w->setGeometry(0, 0, 1300, 200);
    m_frame.resize(1300, 200);
    m_frame.show();
    const QImage image = w->grab().toImage();
    const auto& widths = w->ColumnWidths();
    int left = 0;
    for (int c = 0; c < SITE_SOS + 1; ++c) {
        const int right = left + widths[static_cast<std::size_t>(c)];
        if (c == SITE_FLOW) {
            // The flow's value, unit and arrow stand centred under their heading.
            const auto heading = InkSpan(image, left, right, 0, SITE_ROW_HEIGHT);
            const auto value = InkSpan(image, left, right, SITE_ROW_HEIGHT + 8, 2 * SITE_ROW_HEIGHT - 8);
            EXPECT_NEAR((heading.first + heading.second) / 2.0, (left + right) / 2.0, 3);
            EXPECT_LT(value.first, (left + right) / 2);
            EXPECT_GT(value.second, (left + right) / 2);
        } else if (c == SITE_VELOCITY || c == SITE_SOS) {
            // Texts from the cell's left edge: the heading starts where the value does.
            const int heading = InkSpan(image, left, right, 0, SITE_ROW_HEIGHT).first;
            const int value = InkSpan(image, left, right, SITE_ROW_HEIGHT, 2 * SITE_ROW_HEIGHT).first;
            EXPECT_NEAR(heading, value, 2) << c;
        }
        left = right;
    }
}

} // namespace
