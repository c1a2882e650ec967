// A path's header as the header window shows it.
#include "core/meter/raw/RawHeader.h"
#include "core/platform/RuntimeLocale.h"
#include "core/widgets/rawsignal/RawHeaderText.h"

#include <QStringList>
#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {

void SetFloat(std::uint8_t* header, int offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        header[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

TEST(RawHeaderText, EveryFieldInTheHeadersOrder)
{
    SelectRuntimeLocale(1);
    std::array<std::uint8_t, RAW_HEADER_SIZE> h{};
    SetRawHeaderInt16(h.data(), RawHeaderField::FifoSize, 2048);
    SetRawHeaderInt16(h.data(), RawHeaderField::AdcOverflow + RAW_PAIR_INT16, -3);
    SetFloat(h.data(), RawHeaderField::Trigger, 812.25f);
    SetFloat(h.data(), RawHeaderField::Trigger + RAW_PAIR_FLOAT, 806.5f);
    SetFloat(h.data(), RawHeaderField::PeakY + 40 + 4 * 9, -1.5f);
    SetFloat(h.data(), RawHeaderField::Reserve + 4 * 0, 141226.0f);
    SetFloat(h.data(), RawHeaderField::Reserve + 4 * 4, 4660.0f);
    SetFloat(h.data(), RawHeaderField::Reserve + 4 * 8, 16.7f);
    SetFloat(h.data(), RawHeaderField::Reserve + 4 * 10, -1.0f);
    SetFloat(h.data(), RawHeaderField::Reserve + 4 * 19, 2.5f);

    const sRawHeaderText text = FormatHeaderText(h.data(), 2);
    EXPECT_EQ(text.title, QStringLiteral("Pfad 3\t\t        Up\t      Down\n"));
    const QStringList lines = text.body.split(QLatin1Char('\n'));
    // 7 + 2 + 2 + 20 + 10 + 5 + 2 + 6 + 15 + 5 fields, an empty line and the end.
    ASSERT_EQ(lines.size(), 76);
    const std::pair<int, const char*> expected[] = {
        {0, "Version\t\t         0"},
        {3, "FifoSize\t\t      2048"},
        {9, "AdcOverflow\t\t         0\t        -3"},
        {11, "PeakX\t[0]\t    0.0000\t    0.0000"},
        {30, "PeakY\t[9]\t    0.0000\t   -1.5000"},
        {40, "Trigger\t\t  812.2500\t  806.5000"},
        {43, "KorrelWinLen\t\t         0"},
        {54, "DATUM TTMMJJ\t\t\t    141226"},
        {58, "Rohdaten Funktion(HEX)\t\t\t     1234"},
        {62, "Slow Batch\t\t\t16"},
        {64, "Calc. Mode(HEX)\t\t\t\t     FFFFFFFF"},
        {73, "Reserve\t[19]\t\t    2.5000"},
        {74, ""},
    };
    for (const auto& [index, line] : expected)
        EXPECT_EQ(lines[index], QString::fromUtf8(line)) << index;
}

TEST(RawHeaderText, NumbersTakeTheLanguagesDecimalPoint)
{
    SelectRuntimeLocale(0);
    std::array<std::uint8_t, RAW_HEADER_SIZE> h{};
    SetFloat(h.data(), RawHeaderField::DeltaT, 0.125f);
    EXPECT_TRUE(FormatHeaderText(h.data(), 0).body.contains(QStringLiteral("DeltaT\t\t    0,1250\n")));
    SelectRuntimeLocale(1);
}

} // namespace
