// The meter drawings and their highlights fit the geometry the electronics widget draws
// them with: every path picture is split where its table says, and the leader lines end at
// the transducers they name.
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/electronics/ElectronicsLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr int WIDEST_LABEL = 40;
constexpr int PANEL_WIDTH = 440; // the dashboard's place
constexpr int LEADER_REACH = 6; // a leader ends within this many pixels of its transducer

// Whether any visible pixel of the picture lies in columns first..last (inclusive).
bool AnyInColumns(const QRegion& region, int first, int last, int height)
{
    return last >= first && region.intersects(QRect(first, 0, last - first + 1, height));
}

// Whether the picture shows anything on row y within reach of column x towards step.
bool NearLeaderEnd(const QRegion& region, int x, int y, int step)
{
    for (int k = 0; k <= LEADER_REACH; ++k)
        if (region.contains(QPoint(x + k * step, y)))
            return true;
    return false;
}

TEST(ElectronicsPicturesTest, EveryHighlightStraddlesItsSplit)
{
    const QSize size = GetPngSize(IDP_METER_SIX_PATH);
    ASSERT_FALSE(size.isEmpty());
    EXPECT_EQ(GetPngSize(IDP_METER_THREE_PATH), size);
    for (const bool threePath : {false, true}) {
        for (int path = 0; path < (threePath ? 3 : 6); ++path) {
            const sPathPicture& picture = PathPicture(path, threePath);
            for (const int png : {picture.warningPng, picture.errorPng}) {
                SCOPED_TRACE(testing::Message() << "picture " << png << (threePath ? " three-path" : " six-path"));
                EXPECT_EQ(GetPngSize(png), size);
                const QRegion region = GetPngRegion(png);
                EXPECT_TRUE(AnyInColumns(region, 0, picture.a, size.height()));
                EXPECT_TRUE(AnyInColumns(region, picture.b, size.width() - 1, size.height()));
                // Columns between the two parts are never drawn: nothing may be lost there.
                EXPECT_FALSE(AnyInColumns(region, picture.a + 1, picture.b - 1, size.height()));
            }
        }
    }
}

TEST(ElectronicsPicturesTest, LeaderLinesEndAtTheirTransducers)
{
    const QPoint origin = ELECTRONICS_DRAWING_ORIGIN;
    for (const bool threePath : {false, true}) {
        for (int path = 0; path < (threePath ? 3 : 6); ++path) {
            SCOPED_TRACE(testing::Message() << "path " << path + 1 << (threePath ? " three-path" : " six-path"));
            const sPathPlace place = PathPlace(path, threePath, WIDEST_LABEL, PANEL_WIDTH);
            const QRegion region = GetPngRegion(PathPicture(path, threePath).errorPng);
            const int y = place.leaderY - origin.y();
            if (place.right)
                EXPECT_TRUE(NearLeaderEnd(region, place.leaderFrom - origin.x(), y, -1));
            else
                EXPECT_TRUE(NearLeaderEnd(region, place.leaderTo - origin.x(), y, 1));
        }
    }
    const QRegion electronics = GetPngRegion(IDP_ELECTRONICS_ERROR);
    EXPECT_TRUE(NearLeaderEnd(electronics, ELECTRONICS_LEADER_END - origin.x(), ELECTRONICS_LEADER_Y - origin.y(), 1));
    EXPECT_EQ(GetPngRegion(IDP_ELECTRONICS_WARNING), electronics);
}

} // namespace
