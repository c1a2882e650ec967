// The title line's commands by the chart's state and the user's level.
#include "core/ui/images/PngIds.h"
#include "core/widgets/rawsignal/RawDataButtons.h"

#include <gtest/gtest.h>

namespace {

TEST(RawDataButtons, FollowTheChartsState)
{
    const std::vector<int> always = {IDP_EDIT, IDP_SAVE_IMAGE, IDP_IMPORT_RAW};
    struct sCase
    {
        sRawDataButtonState state;
        std::vector<int> extra;
    };
    const sCase cases[] = {
        {{}, {}},
        {{false, true, false, false, 0}, {IDP_EXPORT, IDP_RECORD_START}},
        {{true, true, false, false, 0}, {IDP_RECORD_STOP}},
        {{true, false, false, false, 0}, {}},
        {{false, false, true, false, 0}, {IDP_END_IMPORT}},
        {{false, false, true, true, 0}, {IDP_END_IMPORT, IDP_RESET_ZOOM}},
        {{false, true, false, false, 2}, {IDP_EXPORT, IDP_RECORD_START}},
        {{false, true, false, true, 3}, {IDP_EXPORT, IDP_SHOW_HEADER, IDP_RESET_ZOOM, IDP_RECORD_START}},
    };
    for (const sCase& c : cases) {
        std::vector<int> expected = always;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(RawDataTitleButtons(c.state), expected)
            << c.state.recording << c.state.liveData << c.state.fromFile << c.state.zoomed << c.state.userLevel;
    }
}

} // namespace
