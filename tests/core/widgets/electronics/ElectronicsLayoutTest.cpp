// The meter picture's places, transducer states, error matching and tooltip text.
#include "core/meter/values/ErrorTables.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/electronics/ElectronicsLayout.h"

#include <gtest/gtest.h>

namespace {

// Fixes the layout of both meters in pixels. With six paths the even indices stand on the left and
// the odd ones on the right, with three all stand on the left; rows are 20 pixels apart. A label
// starts 3 pixels below its icon's top and the leader runs 8 below it.
TEST(ElectronicsLayoutTest, PathPlacesOfBothMeters)
{
    // The widest label decides where the left leaders begin: 60 + 40 + 4 gives 104.
    constexpr int WIDEST = 40; // "Pfad 8"
    constexpr int PANEL = 440;
    const struct
    {
        bool threePath;
        int path;
        bool right;
        QPoint icon, label;
        int leaderY, leaderFrom, leaderTo;
    } cases[] = {
        {false, 0, false, {33, 135}, {60, 138}, 143, 104, 185},
        {false, 1, true, {342, 139}, {370, 142}, 147, 277, 329},
        {false, 2, false, {33, 155}, {60, 158}, 163, 104, 185},
        {false, 5, true, {342, 179}, {370, 182}, 187, 277, 329},
        {true, 0, false, {33, 139}, {60, 142}, 147, 104, 185},
        {true, 1, false, {33, 159}, {60, 162}, 167, 104, 185},
        {true, 2, false, {33, 179}, {60, 182}, 187, 104, 185},
    };
    for (const auto& c : cases) {
        const sPathPlace p = PathPlace(c.path, c.threePath, WIDEST, PANEL);
        EXPECT_EQ(p.right, c.right) << c.threePath << c.path;
        EXPECT_EQ(p.icon, c.icon) << c.threePath << c.path;
        EXPECT_EQ(p.label, c.label) << c.threePath << c.path;
        EXPECT_EQ(p.leaderY, c.leaderY) << c.threePath << c.path;
        EXPECT_EQ(p.leaderFrom, c.leaderFrom) << c.threePath << c.path;
        EXPECT_EQ(p.leaderTo, c.leaderTo) << c.threePath << c.path;
    }
    EXPECT_EQ(MeterDrawingPng(true), IDP_METER_THREE_PATH);
    EXPECT_EQ(MeterDrawingPng(false), IDP_METER_SIX_PATH);
}

// Right labels too wide for the panel move left together, their leaders shorter, so that
// they end inside its margin; left ones only start their leaders later.
TEST(ElectronicsLayoutTest, WideLabelsStayInsideThePanel)
{
    // A right label may reach up to 10 pixels before the panel's edge. With a width of 85 it would
    // end at 370 + 85 = 455, 25 past the limit of 430, so icon, label and leader end move left by
    // 25. The width 200 asks for a shift of 140, but it stops at 44, where 8 pixels of leader are
    // left. On the left only the start moves: 60 + 85 + 4 = 149.
    const struct
    {
        int path, widest, panel;
        int iconX, labelX, leaderFrom, leaderTo;
    } cases[] = {
        {1, 60, 440, 342, 370, 277, 329},  // ends at 430: fits
        {1, 85, 440, 317, 345, 277, 304},  // "Trayectoria 2"
        {5, 85, 440, 317, 345, 277, 304},
        {1, 200, 440, 298, 326, 277, 285}, // as far as a leader is left
        {0, 85, 440, 33, 60, 149, 185},
    };
    for (const auto& c : cases) {
        const sPathPlace p = PathPlace(c.path, false, c.widest, c.panel);
        EXPECT_EQ(p.icon.x(), c.iconX) << c.path << "/" << c.widest;
        EXPECT_EQ(p.label.x(), c.labelX) << c.path << "/" << c.widest;
        EXPECT_EQ(p.leaderFrom, c.leaderFrom) << c.path << "/" << c.widest;
        EXPECT_EQ(p.leaderTo, c.leaderTo) << c.path << "/" << c.widest;
    }
}

TEST(ElectronicsLayoutTest, PicturesAndTheirDirections)
{
    EXPECT_EQ(PathPicture(0, false).warningPng, 672);
    EXPECT_EQ(PathPicture(0, false).errorPng, 671);
    EXPECT_EQ(PathPicture(3, false).a, 120);
    EXPECT_EQ(PathPicture(3, false).b, 172);
    EXPECT_EQ(PathPicture(0, true).errorPng, 674);
    EXPECT_EQ(PathPicture(2, true).a, 139);
    // The middle is (125 + 166) / 2 in whole numbers, which is 145. A position below it belongs to
    // direction 1, and from 145 on to direction 2. Positions far outside the two points are
    // assigned the same way.
    const sPathPicture& p2 = PathPicture(1, false); // 125 / 166: the middle is 145
    EXPECT_EQ(PictureDirection(144, p2), 1);
    EXPECT_EQ(PictureDirection(145, p2), 2);
    EXPECT_EQ(PictureDirection(10, p2), 1);
    EXPECT_EQ(PictureDirection(200, p2), 2);
}

// The state is worked out for one direction at a time, from the error word first and the warning
// word second. With an error on direction 2 and a warning on both, direction 1 shows the warning
// and direction 2 the error.
TEST(ElectronicsLayoutTest, DirectionStatesFromThePathWords)
{
    const struct
    {
        int errors, warnings, direction;
        ETransducerState expected;
    } cases[] = {
        {0, 0, 1, TRANSDUCER_OK},
        {ERROR_PATH_DIR1, 0, 1, TRANSDUCER_ERROR},
        {ERROR_PATH_DIR1, 0, 2, TRANSDUCER_OK},
        {ERROR_PATH_DIR2, 0, 2, TRANSDUCER_ERROR},
        {ERROR_PATH_BOTH, 0, 1, TRANSDUCER_ERROR},
        {ERROR_PATH_BOTH, 0, 2, TRANSDUCER_ERROR},
        {0, ERROR_PATH_DIR2, 2, TRANSDUCER_WARNING},
        {ERROR_PATH_DIR2, ERROR_PATH_BOTH, 1, TRANSDUCER_WARNING},
        {ERROR_PATH_DIR2, ERROR_PATH_BOTH, 2, TRANSDUCER_ERROR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionState(c.errors, c.warnings, c.direction), c.expected)
            << c.errors << "/" << c.warnings << " dir " << c.direction;
    // For the electronics as a whole an error outranks a warning in the same way.
    EXPECT_EQ(ElectronicsState(1, 1), TRANSDUCER_ERROR);
    EXPECT_EQ(ElectronicsState(0, 1), TRANSDUCER_WARNING);
    EXPECT_EQ(TransducerStateIcon(TRANSDUCER_ERROR), IDP_STATE_ALARM);
    EXPECT_EQ(TransducerStateIcon(TRANSDUCER_OK), IDP_STATE_OK);
}

// An error code combines direction flags with the index of its path. Path -1 with direction 0 asks
// for errors that belong to no path, so ERROR_PATH_NONE matches there and nowhere on a real path.
TEST(ElectronicsLayoutTest, ErrorsConcernTheirPathAndDirection)
{
    EXPECT_TRUE(ErrorConcerns(ERROR_PATH_NONE, -1, 0));
    // Index 0 adds no bits to the code, so only the direction flags separate an error of the first
    // path from one without a path.
    EXPECT_FALSE(ErrorConcerns(ERROR_PATH_BOTH | 0, -1, 0));
    EXPECT_TRUE(ErrorConcerns(ERROR_PATH_BOTH | 2, 2, 1));
    EXPECT_TRUE(ErrorConcerns(ERROR_PATH_BOTH | 2, 2, 2));
    // A flag for one direction matches only when both the path and the direction agree; the next
    // two lines change one of them each.
    EXPECT_TRUE(ErrorConcerns(ERROR_PATH_DIR2 | 2, 2, 2));
    EXPECT_FALSE(ErrorConcerns(ERROR_PATH_DIR2 | 2, 2, 1));
    EXPECT_FALSE(ErrorConcerns(ERROR_PATH_DIR2 | 2, 3, 2));
    EXPECT_FALSE(ErrorConcerns(ERROR_PATH_NONE, 0, 1));
}

// Cell texts and error lines must be escaped before they go into the markup, or a value such as
// <42> would be read as a tag and vanish from the tooltip.
TEST(ElectronicsLayoutTest, TooltipTextEscapesWhatTheMeterSends)
{
    const std::vector<sTipRow> rows = {{"Gasgeschwindigkeit", "8.123", "m/s"}, {"AGC 2.1", "<42>", "dB & more"}};
    // The path index is counted from 0 and shown from 1, so path 1 with direction 1 is titled
    // "Pfad 2.1".
    const QString tip = TransducerTipText("Pfad", 1, 1, rows, "Fehler", {"Pfad 2.1: <b>kaputt</b>"});
    EXPECT_EQ(tip, "<b>Pfad 2.1</b>\n<table border=0 padding=0>"
                   "<tr><td>Gasgeschwindigkeit</td><td><right>8.123</right></td><td>m/s</td></tr>"
                   "<tr><td>AGC 2.1</td><td><right>&lt;42&gt;</right></td><td>dB &amp; more</td></tr>"
                   "</table><b>Fehler:</b>\nPfad 2.1: &lt;b&gt;kaputt&lt;/b&gt;\n");
    // Without errors even the heading is left out, so the tooltip does not end in an empty
    // section.
    EXPECT_EQ(ErrorsTipText("Fehler", {}), "");
    EXPECT_EQ(ErrorsTipText("Fehler", {"A", "B"}), "<b>Fehler:</b>\nA\nB\n");
}

} // namespace
