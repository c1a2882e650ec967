// The meter picture on a meter fed directly: serial caption, path states, tooltips.
#include "support/DiagnosisTestSupport.h"
#include "support/TestLanguages.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/electronics/ElectronicsLayout.h"
#include "gui/widgets/electronics/WidgetUsmElectronics.h"

#include <QImage>

namespace {

class ElectronicsWidgetTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        m_meter = MakeMeter("M1");
        m_frame.current = m_meter.get();
        m_widget = new CWidgetUsmElectronics(&m_frame);
        m_widget->resize(440, 260);
    }

    // A widget point on the visible part of a path's picture that no other path's picture
    // covers, in the given direction.
    static QPoint OnTransducer(int path, bool threePath, int direction)
    {
        const sPathPicture& picture = PathPicture(path, threePath);
        QRegion own = GetPngRegion(picture.errorPng);
        for (int other = 0; other < (threePath ? 3 : 6); ++other)
            if (other != path)
                own -= GetPngRegion(PathPicture(other, threePath).errorPng);
        for (const QRect& r : own)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (PictureDirection(x, picture) == direction)
                        return QPoint(x, y) + ELECTRONICS_DRAWING_ORIGIN;
        ADD_FAILURE() << "no pixel of path " << path + 1;
        return {};
    }

    CTestFrame m_frame;
    std::unique_ptr<CUSM> m_meter;
    CWidgetUsmElectronics* m_widget = nullptr;
};

TEST_F(ElectronicsWidgetTest, SerialCaptionFollowsTheCheckState)
{
    EXPECT_EQ(m_widget->SerialText(), "4711");
    m_meter->SetSerialState(2);
    EXPECT_EQ(m_widget->SerialText(), "4711");
    m_meter->SetSerialState(0);
    EXPECT_EQ(m_widget->SerialText(), "???");
}

TEST_F(ElectronicsWidgetTest, TransducerTooltipListsItsDirectionsValuesAndErrors)
{
    FeedNormal(*m_meter);
    SetErrors(*m_meter, {25}); // "Pfad 2.1: Signal gestört"
    const QString tip = m_widget->TipTextAt(OnTransducer(1, false, 1));
    EXPECT_TRUE(tip.startsWith("<b>Pfad 2.1</b>\n")) << tip.toStdString();
    for (const char* label : {"<td>Gasgeschwindigkeit</td>", "<td>SoS</td>", "<td>Performance</td>",
                              "<td>AGC 2.1</td>", "<td>SNR 2.1</td>", "Pfad 2.1: Signal gestört\n"})
        EXPECT_TRUE(tip.contains(QString::fromUtf8(label))) << label << "\n" << tip.toStdString();
    EXPECT_FALSE(tip.contains("AGC 2.2"));

    const QString other = m_widget->TipTextAt(OnTransducer(1, false, 2));
    EXPECT_TRUE(other.startsWith("<b>Pfad 2.2</b>"));
    EXPECT_FALSE(other.contains("Signal gestört"));
    EXPECT_EQ(m_widget->TipTextAt(QPoint(2, 2)), "");

    // The path's first transducer is drawn in error colour, the path icon says alarm.
    EXPECT_EQ(m_widget->PathIcons()[1], IDP_STATE_ALARM);
    EXPECT_EQ(m_widget->PathIcons()[0], IDP_STATE_OK);
    EXPECT_FALSE(m_widget->grab().toImage().isNull());
}

// The path labels end inside the panel's margin in every language ("Trayectoria 2" too):
// nothing is drawn in the margin below the caption.
TEST_F(ElectronicsWidgetTest, PathLabelsEndInsideThePanelInEveryLanguage)
{
    FeedNormal(*m_meter);
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SelectTestLanguage(language.index);
        const QImage image = m_widget->grab().toImage();
        int inked = 0;
        for (int x = m_widget->width() - ELECTRONICS_PANEL_MARGIN + 2; x < m_widget->width() - 2; ++x)
            for (int y = 100; y < m_widget->height() - 2; ++y)
                inked += qGray(image.pixel(x, y)) < 0xB0;
        EXPECT_EQ(inked, 0) << language.code;
    }
    SelectTestLanguage(LANG_DE);
}

TEST_F(ElectronicsWidgetTest, AMeterWithoutDataShowsNoStateAtAll)
{
    const std::array<int, 6> noData = {IDP_STATE_NODATA, IDP_STATE_NODATA, IDP_STATE_NODATA,
                                       IDP_STATE_NODATA, IDP_STATE_NODATA, IDP_STATE_NODATA};
    // In alarm, then silent: no tick for any path.
    FeedNormal(*m_meter);
    SetErrors(*m_meter, {25, 111});
    EXPECT_EQ(m_widget->PathIcons()[1], IDP_STATE_ALARM);
    EXPECT_NE(m_widget->ElectronicsIcon(), IDP_STATE_NODATA);
    FailLink(*m_meter);
    EXPECT_EQ(m_widget->PathIcons(), noData);
    // Answering, but the newest sample has no error words.
    for (int n = 0; n < ERROR_TAB_REGISTERS; ++n)
        Set(*m_meter, SLOT_ERRORTAB0 + n, NO_VALUE);
    m_meter->GetValueStore()->DecodeErrorWords(true);
    EXPECT_EQ(m_widget->PathIcons(), noData);

    EXPECT_EQ(m_widget->ElectronicsIcon(), IDP_STATE_NODATA);
    EXPECT_FALSE(m_widget->grab().toImage().isNull());
    // The data return: the states with them.
    SetErrors(*m_meter, {});
    EXPECT_EQ(m_widget->ElectronicsIcon(), IDP_STATE_OK);
    EXPECT_EQ(m_widget->PathIcons()[1], IDP_STATE_OK);
}

TEST_F(ElectronicsWidgetTest, ThreePathMeterHasThreePaths)
{
    auto three = MakeMeter("M3", true);
    m_frame.current = three.get();
    CWidgetUsmElectronics w(&m_frame);
    FeedNormal(*three);
    SetErrors(*three, {112}); // path 3 failed
    const QString tip = w.TipTextAt(OnTransducer(2, true, 2));
    EXPECT_TRUE(tip.startsWith("<b>Pfad 3.2</b>")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Pfad 3: Pfad ausgefallen")) << tip.toStdString();
    EXPECT_EQ(w.PathIcons()[2], IDP_STATE_ALARM);
}

} // namespace
