// The raw-signal chart's data apart from its window: records taken per path, the common
// curve length that only grows, the legend table's cells and the trigger markers.
#include "core/meter/raw/RawHeader.h"
#include "core/platform/RuntimeLocale.h"
#include "core/widgets/rawsignal/RawSignalSet.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Feeds hand-built raw records and a ready-made file structure into CRawSignalSet and checks what
// it then offers for drawing. SetFloat and Record build the byte image that Arrive unpacks, while
// Load takes paths whose samples are already floats. Arrive and Load fill the data, the tests tick
// curves through Path(n).shown, and LegendRows, TriggerMarkers and ShownPaths answer from both.
// Each test makes its own set, so no state passes between them.
void SetFloat(std::uint8_t* header, int offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // Lowest byte first whatever the host's byte order: 1.0f, with the bits 0x3F800000, is stored
    // as 00 00 80 3F.
    for (int i = 0; i < 4; ++i)
        header[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A record of fifo samples: sample k of the upstream signal is k, of the downstream one -k
// (12-bit packed), with the triggers given.
std::vector<std::uint8_t> Record(int fifo, float triggerUp = 100, float triggerDown = 90)
{
    // Zero-filled because the packing below only ORs bits in, and a byte shared by two samples
    // must start clear.
    std::vector<std::uint8_t> r(RAW_RECORD_SIZE, 0);
    SetRawHeaderInt16(r.data(), RawHeaderField::FifoSize, static_cast<std::int16_t>(fifo));
    SetFloat(r.data(), RawHeaderField::Trigger, triggerUp);
    SetFloat(r.data(), RawHeaderField::Trigger + RAW_PAIR_FLOAT, triggerDown);
    for (int d = 0; d < 2; ++d) {
        std::uint8_t* out = r.data() + (d == 0 ? RAW_UP_OFFSET : RAW_DOWN_OFFSET);
        // All samples are packed whatever fifo says, so a reader that ignored FifoSize would pick
        // up non-zero values past the record's end.
        for (int k = 0; k < RAW_SAMPLE_COUNT; ++k) {
            // The mask leaves the 12-bit two's complement form: -1 becomes 0xFFF and has to be
            // sign-extended when read back.
            const int v = (d == 0 ? k : -k) & 0xFFF;
            const int bit = 12 * k;
            // Two samples share three bytes. Sample 2 starts at bit 24: byte 3 takes its low 8
            // bits, byte 4 its high 4. Sample 3 starts at bit 36: the upper half of byte 4 takes
            // its low 4 bits, byte 5 the other 8.
            out[bit / 8] |= static_cast<std::uint8_t>((v << (bit % 8)) & 0xFF);
            out[bit / 8 + 1] |= static_cast<std::uint8_t>(v >> (8 - bit % 8));
        }
    }
    return r;
}

TEST(RawSignalSet, CommonLengthGrowsToTheLongestRecordAndNeverShrinks)
{
    struct sStep
    {
        int fifo;
        bool replotAll;
        int length;
    };
    const sStep steps[] = {{1000, true, 1000}, {1000, false, 1000}, {512, false, 1000},
                           {2048, true, 2048}, {512, false, 2048},  {2048, false, 2048}};
    CRawSignalSet set;
    EXPECT_EQ(set.GetCommonLength(), RAW_INITIAL_LENGTH);
    QString result;
    for (const sStep& s : steps) {
        // True is expected just where a record outgrows the common length: 1000 at the start and
        // 2048 after 1000. The 512 in between changes only the path's own sampleCount.
        EXPECT_EQ(set.Arrive(1, Record(s.fifo).data(), 50, result), s.replotAll) << s.fifo;
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(set.GetCommonLength(), s.length) << s.fifo;
        EXPECT_EQ(set.Path(1).sampleCount, s.fifo);
    }
    // A short record leaves no samples of a longer one behind.
    EXPECT_EQ(set.Path(1).samples[0][511], 511.0f);
    EXPECT_EQ(set.Path(1).samples[1][511], -511.0f);
    set.Arrive(1, Record(512).data(), 50, result);
    // Index 512 is the first one past the new record; the 2048-sample record before it had put
    // 512.0 there.
    EXPECT_EQ(set.Path(1).samples[0][512], 0.0f);
}

TEST(RawSignalSet, ARecordWithAnUnusableFifoSizeLeavesThePathWithoutData)
{
    CRawSignalSet set;
    QString result;
    set.Arrive(2, Record(64).data(), 77, result);
    EXPECT_TRUE(set.Path(2).hasData);
    EXPECT_EQ(set.Path(2).arrival, 77);
    for (int fifo : {0, -1, 2049}) {
        // A rejected record also drops the good data taken before it. 2049 is one more than the
        // longest size accepted above.
        EXPECT_FALSE(set.Arrive(2, Record(fifo).data(), 78, result));
        EXPECT_EQ(result, QStringLiteral("invalid FifoSize %1").arg(fifo));
        EXPECT_FALSE(set.Path(2).hasData);
        EXPECT_EQ(set.Path(2).sampleCount, 0);
        EXPECT_EQ(set.Path(2).arrival, 0);
    }
    // The rejected 2049 must not stretch the common length, nor may losing the path's data reset
    // it.
    EXPECT_EQ(set.GetCommonLength(), 64);
}

TEST(RawSignalSet, LegendCellsAreEmptyOffTheCurve)
{
    // The names expected below are German ("Pfad"), so the locale is fixed before any row is
    // built.
    SelectRuntimeLocale(0);
    CRawSignalSet set;
    QString result;
    set.Arrive(0, Record(100).data(), 1, result);
    set.Arrive(3, Record(200).data(), 1, result);
    set.Path(0).shown[1] = true;
    set.Path(3).shown[0] = set.Path(3).shown[1] = true;
    set.Path(5).shown[0] = true; // ticked, not read yet

    struct sCase
    {
        double cursor;
        const char* cells[4][2]; // x and y of the four rows
    };
    const sCase cases[] = {
        {0, {{"x: 0", "y: 0"}, {"x: 0", "y: 0"}, {"x: 0", "y: 0"}, {"", ""}}},
        {-0.5, {{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
        {99.9, {{"x: 99", "y: -99"}, {"x: 99", "y: 99"}, {"x: 99", "y: -99"}, {"", ""}}},
        {100, {{"", ""}, {"x: 100", "y: 100"}, {"x: 100", "y: -100"}, {"", ""}}},
        {199.5, {{"", ""}, {"x: 199", "y: 199"}, {"x: 199", "y: -199"}, {"", ""}}},
        {200, {{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
        {-1000000, {{"", ""}, {"", ""}, {"", ""}, {"", ""}}},   // the left button held
        {std::numeric_limits<double>::quiet_NaN(), {{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
    };
    // The cursor is cut down to a whole sample, 99.9 to 99, but -0.5 must not become sample 0.
    // Each curve ends at its own length: at 100 path 0, with samples 0 to 99, goes blank while
    // path 3 still answers.
    for (const sCase& c : cases) {
        const std::vector<sRawLegendRow> rows = set.LegendRows(c.cursor);
        ASSERT_EQ(rows.size(), 4u);
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].cells[1], QString::fromUtf8(c.cells[r][0])) << c.cursor << " row " << r;
            EXPECT_EQ(rows[r].cells[2], QString::fromUtf8(c.cells[r][1])) << c.cursor << " row " << r;
        }
    }
    const std::vector<sRawLegendRow> rows = set.LegendRows(0);
    const char* names[] = {"Pfad 1.2", "Pfad 4.1", "Pfad 4.2", "Pfad 6.1"};
    const COLORREF colours[] = {0xD2C246, 0x00FF00, 0xFF0000, 0x000000};
    // Names count path and direction from 1, so shown[1] of path 0 is "Pfad 1.2". The ticked path
    // without data still gets its name and colour.
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].cells[0], QString::fromUtf8(names[r]));
        EXPECT_EQ(rows[r].colour, colours[r]);
    }
}

TEST(RawSignalSet, TriggerMarkersFollowTheShownCurvesWithData)
{
    CRawSignalSet set;
    QString result;
    set.Arrive(1, Record(100, 55.9f, 54.2f).data(), 1, result);
    // Neither value converts to an int: the NaN has to be left out and 1e20 held at the largest
    // int.
    set.Arrive(2, Record(100, std::nanf(""), 1e20f).data(), 1, result);
    set.Path(1).shown[0] = set.Path(1).shown[1] = true;
    set.Path(2).shown[0] = set.Path(2).shown[1] = true;
    set.Path(4).shown[0] = true; // no data: no marker
    const std::vector<sRawTriggerMarker> markers = set.TriggerMarkers();
    // Two markers from path 1, cut down from 55.9 and 54.2, and the downstream one of path 2.
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].sample, 55);
    EXPECT_EQ(markers[0].colour, 0x764B16u);
    EXPECT_EQ(markers[1].sample, 54);
    EXPECT_EQ(markers[1].colour, 0x0000FFu);
    EXPECT_EQ(markers[2].sample, std::numeric_limits<int>::max()); // a NaN trigger draws none
}

TEST(RawSignalSet, AFileReplacesEveryPathAndShowsBothDirections)
{
    CRawSignalSet set;
    QString result;
    // Longer than the 300 samples loaded later, so the last length check can tell growing from
    // being replaced.
    set.Arrive(0, Record(2048).data(), 1, result);
    set.Path(0).shown[0] = true;
    sRawDataFile file;
    for (int index : {2, 5}) {
        sRawFilePath p;
        p.index = index;
        SetRawHeaderInt16(p.header.data(), RawHeaderField::FifoSize, 300);
        p.up.fill(static_cast<float>(index));
        file.paths.push_back(p);
    }
    std::array<bool, RAW_PATHS> loaded{};
    set.Load(file, loaded);
    EXPECT_EQ(loaded, (std::array<bool, RAW_PATHS>{false, false, true, false, false, true, false, false}));
    EXPECT_FALSE(set.Path(0).hasData);
    EXPECT_FALSE(set.Path(0).shown[0]);
    EXPECT_TRUE(set.Path(5).shown[0] && set.Path(5).shown[1]);
    EXPECT_EQ(set.Path(5).sampleCount, 300);
    EXPECT_EQ(set.Path(5).samples[0][0], 5.0f);
    EXPECT_EQ(set.GetCommonLength(), 2048);
    const std::vector<sRawFilePath> shown = set.ShownPaths();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].index, 2);
    // The whole array is compared, not just the 300 samples in use, so a loaded path comes back
    // unchanged.
    EXPECT_EQ(shown[1].up, file.paths[1].up);
    EXPECT_EQ(shown[1].header, file.paths[1].header);
}

} // namespace
