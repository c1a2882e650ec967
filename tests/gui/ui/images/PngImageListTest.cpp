/*
 * Checks the indexes an image list returns before and after its creation, and the background fill.
 */
#include "core/ui/images/PngIds.h"
#include "gui/ui/images/PngImageList.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(Png, ImageListFillsOnBackground)
{
    CPngImageList list;
    EXPECT_EQ(list.AddPng(IDP_STATE_OK, 0xFFFFFF), -1);
    ASSERT_TRUE(list.Create(16, 16));
    EXPECT_EQ(list.AddPng(IDP_STATE_OK, 0xFFFFFF), 0);
    // COLORREF keeps red in its low byte, hence qRgb(255, 0, 0) below.
    EXPECT_EQ(list.AddPng(99999, 0x0000FF), 1);
    EXPECT_EQ(list.GetImage(1).toImage().pixel(3, 3), qRgb(255, 0, 0));
}
