/*
 * Builds the files and register contents that the catalogue tests run on. Rows made by Line go to
 * WriteVersionFile, which adds the header and passes the text on to be converted, scrambled and
 * written as bytes. CFakeRegisters answers reads from a map that a test fills beforehand.
 */
#include "CatalogueTestSupport.h"
#include "core/meter/catalogue/Scramble.h"
#include "core/util/CodePage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QString Line(int reg, const QString& coord, const QString& macro, int count, const QString& type, const QString& prot,
             const QString& unit, const QString& format, const QString& enEnum, const QString& de, const QString& en)
{
    // The seventh column stays empty; a test that needs a mark there edits the finished row.
    const QStringList c = {QString::number(reg), coord, QStringLiteral("C"), macro, QString::number(count), type, QString(),
                           prot, unit, format, enEnum, QString(), QString(), QString(), de, en, QString(), QString(),
                           QStringLiteral("-")};
    return c.join(QLatin1Char(';'));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void WriteScrambled(const QString& path, const QString& text, int codePage)
{
    QByteArray bytes = WideToCodePage(text, codePage, '?');
    // The descrambling routine serves for scrambling as well. It works in place on the converted
    // bytes, so the code page conversion comes first.
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()), kCatalogueKey);
    WriteBytes(path, bytes);
}

void WriteVersionFile(const QString& path, const QStringList& lines)
{
    WriteScrambled(path, QStringLiteral("CTSv1\n") + lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), 437);
}

void ShiftModTime(const QString& path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime t = QFileInfo(path).lastModified().addSecs(seconds);
    ASSERT_TRUE(file.setFileTime(t, QFileDevice::FileModificationTime));
}

bool CFakeRegisters::Read(int address, int count, std::uint16_t* buffer) const
{
    for (int i = 0; i < count; ++i) {
        // One address without a value fails the read, with the registers before it already copied.
        auto it = values.find(address + i);
        if (it == values.end())
            return false;
        buffer[i] = it->second;
    }
    return true;
}

void CFakeRegisters::Set(int address, std::initializer_list<std::uint16_t> list)
{
    for (std::uint16_t v : list)
        values[address++] = v;
}
