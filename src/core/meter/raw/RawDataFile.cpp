/*
 * Converts raw-data files between their bytes and sRawDataFile, and wraps both directions for use
 * with a path and message boxes. Reading goes from LoadRawDataFile through ReadRawData to ReadAll,
 * which finds the tag, reads the comment and then takes records until the data ends. Format errors
 * travel back as return values, while a failing device is noted in a separate flag that outranks
 * them. Writing builds all bytes in memory first and hands them over in one piece.
 */
#include "core/meter/raw/RawDataFile.h"
#include "core/platform/MessageBox.h"
#include "core/util/CodePage.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsAxisTextIds.h"
#include "core/util/SaveFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kV001CommentSize = 11;
constexpr int kOldPaddingSize = 8;
// 2048 floats of 4 bytes are 8192 bytes per direction.
constexpr int kSampleBytes = RAW_SAMPLE_COUNT * 4;

// Reads exactly n bytes; false at the end of the file. A failing device sets *failed.
bool ReadExactly(QIODevice& device, char* out, qint64 n, bool* failed)
{
    // A short read is not a device failure: only a negative result sets the flag, and each caller
    // picks the error that a short read means at its place.
    const qint64 got = device.read(out, n);
    if (got < 0)
        *failed = true;
    return got == n;
}

bool StartsWith(const QByteArray& bytes, const char* tag)
{
    // The view ends before the NUL of the tag, so that NUL is not compared.
    return bytes.startsWith(QByteArrayView(tag));
}

// The comment behind the tag; None or the error of a comment that does not end.
ERawFileError ReadComment(QIODevice& device, const char* tag, QString& comment, bool* failed)
{
    // ReadAll has already read 100 bytes, so the position goes back to just behind the tag and its
    // NUL, for example to 24 for the 23 characters of RAW_FILE_TAG.
    if (!device.seek(static_cast<qint64>(std::strlen(tag)) + 1)) {
        *failed = true;
        return ERawFileError::ReadFailed;
    }
    // The tags are compared by address, not by text. This works because ReadAll passes on one of
    // these same arrays; a copy of the text would not match.
    if (tag == RAW_FILE_TAG_OLD) {
        char padding[kOldPaddingSize];
        if (!ReadExactly(device, padding, kOldPaddingSize, failed))
            return ERawFileError::InvalidFile;
        comment = QStringLiteral("(") + LoadLangString(IDS_UNKNOWN) + QStringLiteral(")");
        return ERawFileError::None;
    }
    QByteArray text;
    if (tag == RAW_FILE_TAG_V001) {
        text.resize(kV001CommentSize);
        if (!ReadExactly(device, text.data(), kV001CommentSize, failed))
            return ERawFileError::InvalidFile;
        // The field is always 11 bytes long. A shorter comment ends at its NUL, and one that fills
        // the field has none, so the search is bounded.
        text.truncate(static_cast<qsizetype>(qstrnlen(text.constData(), kV001CommentSize)));
    } else {
        char c = 0;
        for (;;) {
            // This comment has no fixed length; a file that ends before its NUL is invalid, as the
            // start of the first record would be unknown.
            if (!ReadExactly(device, &c, 1, failed))
                return ERawFileError::InvalidFile;
            if (c == '\0')
                break;
            text.append(c);
        }
    }
    comment = CodePageToWide(text, CP_ACP);
    return ERawFileError::None;
}

ERawFileError ReadRecord(QIODevice& device, std::int32_t index, int pathCount, sRawFilePath& path,
                         bool* failed)
{
    // The index is checked before the rest of the record is read. A file from a meter with 8 paths
    // is therefore refused for one with 3 as soon as a record has index 3 or more.
    if (index < 0 || index >= pathCount)
        return ERawFileError::InvalidPath;
    path.index = index;
    if (!ReadExactly(device, reinterpret_cast<char*>(path.header.data()), RAW_HEADER_SIZE, failed))
        return ERawFileError::InvalidHeader;
    char samples[2 * kSampleBytes];
    // Both directions are read in one piece: the upstream samples fill the first 8192 bytes, the
    // downstream ones start right behind them.
    if (!ReadExactly(device, samples, sizeof samples, failed))
        return ERawFileError::InvalidData;
    for (int i = 0; i < RAW_SAMPLE_COUNT; ++i) {
        path.up[i] = qFromLittleEndian<float>(samples + 4 * i);
        path.down[i] = qFromLittleEndian<float>(samples + kSampleBytes + 4 * i);
    }
    // A file's 0 stands for a full record.
    int fifo = path.FifoSize();
    if (fifo == 0) {
        fifo = RAW_SAMPLE_COUNT;
        // The header itself is changed, so later calls of FifoSize and a saved copy give 2048
        // instead of 0.
        SetRawHeaderInt16(path.header.data(), RawHeaderField::FifoSize, static_cast<std::int16_t>(fifo));
    }
    // Users of the samples may rely on 1 to 2048 after this check, which keeps a count from the
    // file within the arrays.
    if (fifo < 0 || fifo > RAW_SAMPLE_COUNT)
        return ERawFileError::InvalidFifoSize;
    return ERawFileError::None;
}

ERawFileError ReadAll(QIODevice& device, int pathCount, sRawDataFile& file, bool* failed)
{
    QByteArray start(RAW_FILE_MIN_SIZE, '\0');
    // A file under 100 bytes is too short even when its tag is right.
    if (!ReadExactly(device, start.data(), RAW_FILE_MIN_SIZE, failed))
        return ERawFileError::TooShort;
    const char* tag = nullptr;
    // At most one tag can match: "Quorval RawData" is not the start of the newer tags, which go on
    // with "ent" where it has a space.
    for (const char* candidate : {RAW_FILE_TAG_OLD, RAW_FILE_TAG_V001, RAW_FILE_TAG})
        if (!tag && StartsWith(start, candidate))
            tag = candidate;
    if (!tag)
        return ERawFileError::InvalidTag;
    if (const ERawFileError e = ReadComment(device, tag, file.comment, failed); e != ERawFileError::None)
        return e;

    for (;;) {
        char indexBytes[4];
        // A failing device ends up here as well, but it has set the flag, and ReadRawData then
        // reports ReadFailed instead of None.
        if (!ReadExactly(device, indexBytes, 4, failed))
            return ERawFileError::None; // fewer than 4 bytes left: the normal end
        auto path = std::make_unique<sRawFilePath>();
        const auto index = qFromLittleEndian<std::int32_t>(indexBytes);
        if (const ERawFileError e = ReadRecord(device, index, pathCount, *path, failed); e != ERawFileError::None)
            return e;
        const auto same = std::find_if(file.paths.begin(), file.paths.end(),
                                       [&](const sRawFilePath& p) { return p.index == path->index; });
        // A later record with the same index overwrites the earlier one in its place, so the order
        // of the paths does not change.
        if (same != file.paths.end())
            *same = *path;
        else
            file.paths.push_back(*path);
    }
}

void AppendLittleEndian(QByteArray& out, auto value)
{
    char bytes[sizeof value];
    // The type of the value sets the width: an int32 and a float both give 4 bytes, whatever the
    // byte order of the machine.
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

void ShowFileError(const QString& first, const QString& systemText)
{
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s\n%s", first, systemText);
}

} // namespace

QString RawFileErrorText(ERawFileError error)
{
    switch (error) {
    case ERawFileError::TooShort: return QStringLiteral("file too short");
    case ERawFileError::InvalidTag: return QStringLiteral("invalid tag");
    case ERawFileError::InvalidFile: return QStringLiteral("invalid file");
    case ERawFileError::InvalidPath: return QStringLiteral("invalid path");
    case ERawFileError::InvalidHeader: return QStringLiteral("invalid header");
    case ERawFileError::InvalidData: return QStringLiteral("invalid data");
    case ERawFileError::InvalidFifoSize: return QStringLiteral("invalid FifoSize");
    case ERawFileError::None:
    case ERawFileError::ReadFailed: break;
    }
    return {};
}

ERawFileError ReadRawData(QIODevice& device, int pathCount, sRawDataFile& file)
{
    // Records are gathered in a local object, so an error halfway through leaves the caller's file
    // as it was.
    sRawDataFile read;
    bool failed = false;
    const ERawFileError e = ReadAll(device, pathCount, read, &failed);
    // The flag is looked at first, because a failed read also yields a format error such as
    // InvalidData, which would blame the contents.
    if (failed)
        return ERawFileError::ReadFailed;
    if (e == ERawFileError::None)
        file = std::move(read);
    return e;
}

QByteArray BuildRawDataFile(const QString& meterName, const std::vector<sRawFilePath>& paths)
{
    QByteArray out(RAW_FILE_TAG, sizeof RAW_FILE_TAG); // with its NUL
    QByteArray name = WideToAnsi(meterName);
    // A NUL inside the name would end the comment early when read back, and the remaining
    // characters would be taken for a record.
    name.truncate(static_cast<qsizetype>(qstrnlen(name.constData(), name.size()))); // one NUL ends it
    out.append(name).append('\0');
    for (int index = 0; index < RAW_FILE_MAX_PATHS; ++index) {
        // The first entry with an index is written, whereas reading keeps the last record of a
        // repeated index.
        const auto path = std::find_if(paths.begin(), paths.end(), [&](const sRawFilePath& p) { return p.index == index; });
        if (path == paths.end())
            continue;
        AppendLittleEndian(out, static_cast<std::int32_t>(index));
        out.append(reinterpret_cast<const char*>(path->header.data()), RAW_HEADER_SIZE);
        for (float v : path->up)
            AppendLittleEndian(out, v);
        for (float v : path->down)
            AppendLittleEndian(out, v);
    }
    return out;
}

bool LoadRawDataFile(const QString& path, int pathCount, sRawDataFile& file)
{
    CReadableFile in(path);
    // The size limit applies on opening; a refused file gets its own message and is not parsed.
    if (sReadRefusal refusal; !OpenFileToRead(in, RAW_FILE_MAX_BYTES, &refusal)) {
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                       ReadRefusalMessage(path, refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), path)));
        return false;
    }
    const ERawFileError e = ReadRawData(in, pathCount, file);
    // A device failure shows the system's text, a format error the path and the fixed text.
    if (e == ERawFileError::ReadFailed)
        ShowFileError(LoadLangString(IDS_READ_ERROR), in.errorString());
    else if (e != ERawFileError::None)
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s\n%s", path, RawFileErrorText(e));
    return e == ERawFileError::None;
}

bool SaveRawDataFile(const QString& path, const QString& meterName, const std::vector<sRawFilePath>& paths)
{
    QString error;
    if (SaveWholeFile(path, BuildRawDataFile(meterName, paths), &error))
        return true;
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    return false;
}
