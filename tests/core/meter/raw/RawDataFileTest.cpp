/*
 * Checks the raw-signal formats at two levels: the packed 12-bit samples and header fields of a
 * meter record, and the file that stores several paths with float samples. Small builders assemble
 * file images byte by byte, so the reader can be given broken and older files that the writer
 * would not produce. A v002 image is a 24-byte tag, a comment closed by a NUL, and then records of
 * index, header, up samples and down samples. One test sends written bytes back through the
 * reader, and the last one uses files on disk and the message boxes they lead to.
 */
#include "core/meter/raw/RawDataFile.h"
#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "support/MessageBoxCapture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

sRawFilePath MakePath(int index, std::int16_t fifo)
{
    sRawFilePath p;
    p.index = index;
    // The pattern wraps at 256 and gives neighbouring header bytes different values, so a shifted
    // offset shows up when headers are compared.
    for (int i = 0; i < RAW_HEADER_SIZE; ++i)
        p.header[i] = static_cast<std::uint8_t>(i * 7 + index);
    // Must follow the loop, which would otherwise overwrite the FifoSize bytes with the pattern.
    SetRawHeaderInt16(p.header.data(), RawHeaderField::FifoSize, fifo);
    for (int i = 0; i < RAW_SAMPLE_COUNT; ++i) {
        // The quarter steps tell paths apart: sample 0 is -1023.75 for index 1 and -1022.75 for
        // index 5. The thirds in down mostly have no exact float value, so a lossy conversion
        // would fail the bitwise compare.
        p.up[i] = static_cast<float>(i - 1024) + 0.25f * index;
        p.down[i] = -static_cast<float>(i) / 3.0f;
    }
    return p;
}

// Takes the bytes by value because QBuffer needs a modifiable array that outlives it; callers can
// then pass temporaries and constants.
ERawFileError Read(QByteArray bytes, int pathCount, sRawDataFile& file)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return ReadRawData(device, pathCount, file);
}

QByteArray Int32(std::int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A v002 file with a comment long enough for the 100-byte minimum and the given records.
QByteArray V002(const QByteArray& records)
{
    // The 23 tag characters and the literal's own NUL make 24 bytes; with 80 comment bytes and the
    // closing NUL, an image without records has 105.
    return QByteArray("Quorvalent RawData v002", 24) + QByteArray(80, 'M') + QByteArray(1, '\0') + records;
}

QByteArray Record(std::int32_t index, std::int16_t fifo)
{
    // The header is that of path 0 whatever index is written in front of it, so an index that is
    // negative or too high can be built without touching the rest.
    sRawFilePath p = MakePath(0, fifo);
    QByteArray r = Int32(index) + QByteArray(reinterpret_cast<const char*>(p.header.data()), RAW_HEADER_SIZE);
    return r + QByteArray(2 * RAW_SAMPLE_COUNT * 4, '\0');
}

} // namespace

TEST(RawHeader, Unpacks12BitSamples)
{
    const std::uint8_t packed[RAW_PACKED_SIZE] = {0x01, 0x20, 0x00, 0xFF, 0x0F, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80};
    float out[RAW_SAMPLE_COUNT];
    std::fill(std::begin(out), std::end(out), 99.0f);
    // Samples come in groups of four, so a count of 11 is rounded down to 8.
    EXPECT_EQ(Unpack12BitSamples(packed, 11, out), 8);
    // Three bytes hold two signed samples, low bits first: 01 20 00 gives 0x001 and 0x002, and FF
    // 0F 80 gives 0xFFF = -1 and 0x800 = -2048.
    const float expected[] = {1, 2, -1, -2048, -1, 2047, 0, -2048};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(out[8], 0.0f) << "nothing of an earlier record remains";
    EXPECT_EQ(out[RAW_SAMPLE_COUNT - 1], 0.0f);
    // Counts outside the record are clamped: 5000 to the full sample count, -4 to none.
    EXPECT_EQ(Unpack12BitSamples(packed, 5000, out), RAW_SAMPLE_COUNT);
    EXPECT_EQ(Unpack12BitSamples(packed, -4, out), 0);
}

TEST(RawHeader, UnpacksBothDirectionsOfARecordByItsFifoSize)
{
    std::vector<std::uint8_t> record(RAW_RECORD_SIZE, 0);
    // 6 rounds down to 4, so the third up group, which starts with 0x05 and would unpack to 5, has
    // to stay out.
    SetRawHeaderInt16(record.data(), RawHeaderField::FifoSize, 6);
    const std::uint8_t up[] = {0x01, 0x20, 0x00, 0xFF, 0x0F, 0x80, 0x05, 0x00, 0x00};
    const std::uint8_t down[] = {0xFF, 0xFF, 0x7F};
    std::copy(std::begin(up), std::end(up), record.begin() + RAW_UP_OFFSET);
    std::copy(std::begin(down), std::end(down), record.begin() + RAW_DOWN_OFFSET);
    float upOut[RAW_SAMPLE_COUNT], downOut[RAW_SAMPLE_COUNT];
    EXPECT_EQ(UnpackRawRecord(record.data(), upOut, downOut), 4);
    EXPECT_EQ(upOut[3], -2048.0f);
    EXPECT_EQ(upOut[4], 0.0f) << "samples past the rounded FifoSize are not unpacked";
    EXPECT_EQ(downOut[0], -1.0f);
    EXPECT_EQ(downOut[1], 2047.0f);
}

TEST(RawHeader, FieldsAreReadByOffsetLittleEndian)
{
    std::uint8_t header[RAW_HEADER_SIZE] = {};
    const float agcDown = 37.5f;
    std::uint32_t bits;
    std::memcpy(&bits, &agcDown, 4);
    qToLittleEndian(bits, header + RawHeaderField::Agc + RAW_PAIR_FLOAT);
    SetRawHeaderInt16(header, RawHeaderField::FifoSize, -2);
    EXPECT_EQ(RawHeaderFloat(header, RawHeaderField::Agc + RAW_PAIR_FLOAT), agcDown);
    // -2 is 0xFFFE, and its low byte comes first.
    EXPECT_EQ(header[RawHeaderField::FifoSize], 0xFE);
    EXPECT_EQ(RawHeaderInt16(header, RawHeaderField::FifoSize), -2);
    // Only two bytes are left at this offset, while a float needs four.
    EXPECT_EQ(RawHeaderFloat(header, RAW_HEADER_SIZE - 2), 0.0f) << "a field past the header reads as 0";
    EXPECT_EQ(RawHeaderField::Reserve + RAW_RESERVE_COUNT * 4, RAW_HEADER_SIZE);
}

TEST(RawDataFile, WrittenFileReadsBackExactly)
{
    SelectRuntimeLocale(0);
    // Out of order, with an index beyond the eight paths and a duplicate: the file keeps 1 and the
    // first 5, in rising order.
    std::vector<sRawFilePath> paths = {MakePath(5, 2048), MakePath(1, 1000), MakePath(9, 2048), MakePath(5, 4)};
    const QByteArray bytes = BuildRawDataFile(QStringLiteral("Zähler Süd"), paths);
    EXPECT_EQ(bytes.left(24), QByteArray("Quorvalent RawData v002", 24));
    // The literal is split after \xFC because the following d is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(bytes.mid(24, 11), QByteArray("Z\xE4hler S\xFC" "d\0", 11));
    EXPECT_EQ(bytes.size(), 24 + 11 + 2 * RAW_FILE_RECORD_SIZE) << "index 9 and the repeated 5 are left out";

    sRawDataFile file;
    ASSERT_EQ(Read(bytes, 8, file), ERawFileError::None);
    EXPECT_EQ(file.comment, QStringLiteral("Zähler Süd"));
    ASSERT_EQ(file.paths.size(), 2u);
    EXPECT_EQ(file.paths[0].index, 1);
    EXPECT_EQ(file.paths[1].index, 5);
    for (const sRawFilePath& p : file.paths) {
        // Path 5 is compared with the first entry of that index, not with the later one whose
        // FifoSize is 4.
        const sRawFilePath& original = p.index == 1 ? paths[1] : paths[0];
        EXPECT_EQ(p.header, original.header);
        EXPECT_EQ(std::memcmp(p.up.data(), original.up.data(), sizeof p.up), 0);
        EXPECT_EQ(std::memcmp(p.down.data(), original.down.data(), sizeof p.down), 0);
    }
}

TEST(RawDataFile, BadFilesGiveTheirErrors)
{
    const QByteArray shortValid = QByteArray("Quorvalent RawData v002", 24) + QByteArray("M\0", 2);
    // Valid indexes run from 0 to pathCount - 1, so 3 fails with three paths and 7 passes with
    // eight. The short header lacks one byte of its 440, and three trailing bytes are too few for
    // another index, so they are ignored.
    struct { const char* name; QByteArray bytes; int pathCount; ERawFileError error; } cases[] = {
        {"99 bytes", V002({}).left(99), 8, ERawFileError::TooShort},
        {"valid but short", shortValid, 8, ERawFileError::TooShort},
        {"wrong case", "quorvalent RawData v002" + QByteArray(100, '\0'), 8, ERawFileError::InvalidTag},
        {"no comment end", QByteArray("Quorvalent RawData v002", 24) + QByteArray(100, 'x'), 8,
         ERawFileError::InvalidFile},
        {"path 3 of 3", V002(Record(2, 2048) + Record(3, 2048)), 3, ERawFileError::InvalidPath},
        {"negative path", V002(Record(-1, 2048)), 8, ERawFileError::InvalidPath},
        {"short header", V002(Record(0, 2048).left(4 + 439)), 8, ERawFileError::InvalidHeader},
        {"short data", V002(Record(0, 2048).chopped(1)), 8, ERawFileError::InvalidData},
        {"FifoSize -1", V002(Record(0, -1)), 8, ERawFileError::InvalidFifoSize},
        {"FifoSize 2049", V002(Record(0, 2049)), 8, ERawFileError::InvalidFifoSize},
        {"no records", V002({}), 8, ERawFileError::None},
        {"3 trailing bytes", V002(Record(7, 2048) + "abc"), 8, ERawFileError::None},
    };
    for (const auto& c : cases) {
        sRawDataFile file;
        // A marker that must survive a failed read: the caller's data changes only on success.
        file.comment = QStringLiteral("untouched");
        EXPECT_EQ(Read(c.bytes, c.pathCount, file), c.error) << c.name;
        if (c.error != ERawFileError::None) {
            EXPECT_EQ(file.comment, QStringLiteral("untouched")) << c.name;
        }
    }
}

TEST(RawDataFile, OlderTagsAndFifoSizeZero)
{
    SelectRuntimeLocale(0);
    sRawDataFile file;
    // The comment ends at its NUL, yet the five bytes after it are skipped too; read as a path
    // index, they would be refused.
    QByteArray v001 = QByteArray("Quorvalent RawData v001", 24) + QByteArray("USM 1\0junk!", 11) + Record(2, 0);
    ASSERT_EQ(Read(v001, 3, file), ERawFileError::None);
    EXPECT_EQ(file.comment, QStringLiteral("USM 1"));
    ASSERT_EQ(file.paths.size(), 1u);
    EXPECT_EQ(file.paths[0].FifoSize(), RAW_SAMPLE_COUNT) << "0 stands for a full record";

    // The oldest tag takes 16 bytes and the next 8 are no comment, so a substitute text is
    // reported and the records start at byte 24.
    QByteArray old = QByteArray("Quorval RawData", 16) + QByteArray(8, '\x7F') + Record(0, 100) + Record(0, 50);
    ASSERT_EQ(Read(old, 8, file), ERawFileError::None);
    EXPECT_EQ(file.comment, QStringLiteral("(unbekannt)"));
    ASSERT_EQ(file.paths.size(), 1u) << "a repeated path replaces the earlier one";
    EXPECT_EQ(file.paths[0].FifoSize(), 50);
}

TEST(RawDataFile, LoadAndSaveShowTheirWarnings)
{
    SelectRuntimeLocale(0);
    CMessageBoxCapture shown;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.bin"));
    ASSERT_TRUE(SaveRawDataFile(good, QStringLiteral("USM"), {MakePath(0, 2048)}));
    sRawDataFile file;
    EXPECT_TRUE(LoadRawDataFile(good, 8, file));
    EXPECT_EQ(file.comment, QStringLiteral("USM"));
    EXPECT_TRUE(shown.texts.isEmpty());

    const QString bad = dir.filePath(QStringLiteral("bad.bin"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 120 bytes pass the minimum length, so the tag check is what refuses the file.
    f.write(QByteArray(120, 'x'));
    f.close();
    EXPECT_FALSE(LoadRawDataFile(bad, 8, file));
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], bad + QStringLiteral("\ninvalid tag"));

    // The directory does not exist, so the file can be neither opened nor created.
    const QString missing = dir.filePath(QStringLiteral("nothing/here.bin"));
    EXPECT_FALSE(LoadRawDataFile(missing, 8, file));
    ASSERT_EQ(shown.texts.size(), 2);
    // Only the beginning is compared, since the rest of the message is not fixed here.
    EXPECT_TRUE(shown.texts[1].startsWith(QStringLiteral("kann %1 nicht öffnen\n").arg(missing))) << shown.texts[1].toStdString();

    EXPECT_FALSE(SaveRawDataFile(missing, QStringLiteral("USM"), {MakePath(0, 2048)}));
    ASSERT_EQ(shown.texts.size(), 3);
    EXPECT_TRUE(shown.texts[2].startsWith(QStringLiteral("Die Datei %1 konnte nicht gespeichert werden (").arg(missing)))
        << shown.texts[2].toStdString();
}
