// The names a raw-signal recording gives its files: pattern expansion, its checks, and the
// series of files a recording writes.
#include "core/platform/RuntimeLocale.h"
#include "core/util/NewFile.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"
#include "core/widgets/rawsignal/RawRecording.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 14 December 2026, 14:05:09 local time (a Monday).
std::int64_t SaveTime()
{
    return QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)).toSecsSinceEpoch();
}

class RawFileNamePattern : public ::testing::Test
{
protected:
    void SetUp() override { SelectRuntimeLocale(0); }
};

TEST_F(RawFileNamePattern, ExpandsMeterNameCounterAndTime)
{
    struct sCase
    {
        const char16_t* pattern;
        const char* meter;
        int counter;
        const char16_t* expected;
    };
    const sCase cases[] = {
        {RAW_DEFAULT_PATTERN, "USM1", 0, u"USM1_14_05_09"},
        {u"A%n", "USM1", 0, u"A0"},
        {u"A%n", "USM1", 12, u"A12"},
        {u"%y%m%d-%H%M%S", "M", 0, u"261214-140509"},
        {u"%#d.%m", "M", 0, u"14.12"},
        {u"%j %U %W %w", "M", 0, u"348 50 50 1"},
        // '%' in the meter's name is taken literally, even where it looks like a conversion.
        {u"%u", "100%", 0, u"100%"},
        {u"%u_%H", "%Y%n%u", 3, u"%Y%n%u_14"},
        {u"%u", "a%%b", 0, u"a%%b"},
        // Conversions outside the allowed letters are dropped; "%%" is a '%'.
        {u"x%qy%Yz", "M", 0, u"xyz"},
        {u"50%%", "M", 0, u"50%"},
        {u"end%", "M", 0, u"end%"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(ExpandFileNamePattern(QStringView(c.pattern), QString::fromUtf8(c.meter), c.counter, SaveTime()),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.pattern).toStdString() << " / " << c.meter;
}

TEST_F(RawFileNamePattern, RefusesPlaceholdersAndNamesThatNameNoFileOfTheFolder)
{
    struct sCase
    {
        const char16_t* pattern;
        const char* meter;
        ERawPatternError expected;
    };
    const QString long79(79, QLatin1Char('a'));
    const sCase cases[] = {
        {RAW_DEFAULT_PATTERN, "USM1", ERawPatternError::None},
        {u"%q", "USM1", ERawPatternError::InvalidPlaceholder},
        {u"%#q", "USM1", ERawPatternError::InvalidPlaceholder},
        {u"%Y", "USM1", ERawPatternError::InvalidPlaceholder},
        // The locale's date and time hold ':'.
        {u"%c", "USM1", ERawPatternError::InvalidFileName},
        {u"", "USM1", ERawPatternError::InvalidFileName},
        {u"%u", "", ERawPatternError::InvalidFileName},
        {u"..", "USM1", ERawPatternError::InvalidFileName},
        {u"a/b", "USM1", ERawPatternError::InvalidFileName},
        {u"..\\x", "USM1", ERawPatternError::InvalidFileName},
        {u"%u", "%q", ERawPatternError::None},      // the name's '%' is no placeholder
        {u"%u%n", "M", ERawPatternError::None},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(ValidateFileNamePattern(QStringView(c.pattern), QString::fromUtf8(c.meter), SaveTime()), c.expected)
            << QString::fromUtf16(c.pattern).toStdString() << " / " << c.meter;

    // At most 79 characters once expanded ("%n" counts as three digits).
    EXPECT_EQ(ValidateFileNamePattern(long79, QStringLiteral("M"), SaveTime()), ERawPatternError::None);
    EXPECT_EQ(ValidateFileNamePattern(long79 + QStringLiteral("b"), QStringLiteral("M"), SaveTime()), ERawPatternError::InvalidFileName);
    EXPECT_EQ(ValidateFileNamePattern(QString(76, QLatin1Char('a')) + QStringLiteral("%n"), QStringLiteral("M"), SaveTime()),
              ERawPatternError::None);
    EXPECT_EQ(ValidateFileNamePattern(QString(77, QLatin1Char('a')) + QStringLiteral("%n"), QStringLiteral("M"), SaveTime()),
              ERawPatternError::InvalidFileName);
    EXPECT_EQ(ValidateFileNamePattern(QStringLiteral("%u_%H"), QString(77, QLatin1Char('m')), SaveTime()),
              ERawPatternError::InvalidFileName);

    EXPECT_EQ(RawPatternErrorText(ERawPatternError::InvalidPlaceholder), QStringLiteral("ungültiger Platzhalter"));
    EXPECT_EQ(RawPatternErrorText(ERawPatternError::InvalidFileName), QStringLiteral("ungültig als Filename"));
}

TEST_F(RawFileNamePattern, ARecordingNamesItsFilesInSeries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CRawRecording recording;
    recording.Start(dir.path() + QLatin1Char('/'), QStringLiteral("A%n"), false);
    QString path;
    CNewFile file;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(recording.NextFile(QStringLiteral("M"), SaveTime(), path, file), CRawRecording::ENext::Write);
        EXPECT_EQ(path, dir.filePath(QStringLiteral("A%1.bin").arg(i)));
        EXPECT_EQ(recording.GetCounter(), i + 1);
    }

    // Without overwriting, an existing file (or folder) of the next name ends the series.
    recording.Start(dir.path(), QStringLiteral("A%n"), false);
    QFile existing(dir.filePath(QStringLiteral("A0.bin")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(recording.NextFile(QStringLiteral("M"), SaveTime(), path, file), CRawRecording::ENext::Exists);
    EXPECT_EQ(recording.GetCounter(), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("B0.bin")));
    recording.Start(dir.path(), QStringLiteral("B%n"), false);
    EXPECT_EQ(recording.NextFile(QStringLiteral("M"), SaveTime(), path, file), CRawRecording::ENext::Exists);

    // With overwriting the existing file is taken.
    recording.Start(dir.path(), QStringLiteral("A%n"), true);
    EXPECT_EQ(recording.NextFile(QStringLiteral("M"), SaveTime(), path, file), CRawRecording::ENext::Write);

    // A meter renamed to something that is no file name stops the series.
    recording.Start(dir.path(), QStringLiteral("%u"), true);
    EXPECT_EQ(recording.NextFile(QStringLiteral("a/b"), SaveTime(), path, file), CRawRecording::ENext::InvalidName);
    EXPECT_EQ(recording.NextFile(QString(80, QLatin1Char('m')), SaveTime(), path, file),
              CRawRecording::ENext::InvalidName);
    EXPECT_EQ(recording.GetCounter(), 0);
}

// Two programs, each on its own site with a meter "Q", record into one folder under the
// meter's name at the same second: each file is made when its name is given, so the second
// recording never takes the first one's file to write over.
TEST_F(RawFileNamePattern, TwoRecordingsOfMetersOfOneNameNeverShareAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CRawRecording first, second;
    first.Start(dir.path(), QStringLiteral("%u_%H_%M_%S"), false);
    second.Start(dir.path(), QStringLiteral("%u_%H_%M_%S"), false);
    QString firstPath, secondPath;
    CNewFile firstFile, secondFile;
    ASSERT_EQ(first.NextFile(QStringLiteral("Q"), SaveTime(), firstPath, firstFile), CRawRecording::ENext::Write);
    EXPECT_EQ(firstPath.toStdString(), dir.filePath(QStringLiteral("Q_14_05_09.bin")).toStdString());
    EXPECT_TRUE(QFileInfo::exists(firstPath)) << "the first recording's file is not made when it is named";
    EXPECT_EQ(firstFile.Path().toStdString(), firstPath.toStdString());
    EXPECT_EQ(second.NextFile(QStringLiteral("Q"), SaveTime(), secondPath, secondFile), CRawRecording::ENext::Exists)
        << "the second recording takes " << secondPath.toStdString() << " to write over";

    // With overwriting chosen, the name is the user's to take: nothing is made before the write.
    CRawRecording overwriting;
    overwriting.Start(dir.path(), QStringLiteral("%u_%H_%M_%S"), true);
    CNewFile overwritingFile;
    ASSERT_EQ(overwriting.NextFile(QStringLiteral("R"), SaveTime(), secondPath, overwritingFile),
              CRawRecording::ENext::Write);
    EXPECT_EQ(overwritingFile.Path().toStdString(), dir.filePath(QStringLiteral("R_14_05_09.bin")).toStdString());
    EXPECT_FALSE(QFileInfo::exists(secondPath));
}

} // namespace
