#pragma once
// A folder on a disk that the test can fill, to see what a save does on a full disk.
// LimitedWrites (any user): the test program's writes to files below the folder fail with
// ENOSPC once the room left is used (support/LimitedWrites.h; the test program links
// qv_test_limited_writes). Tmpfs (a real file system of the test's own): a small tmpfs
// mounted on the folder, which needs the right to mount (root in the test containers);
// where it is missing, Usable() is false and Why() says so, and the test skips itself with
// that reason.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>

#include "support/LimitedWrites.h"

enum class ESmallDisk
{
    LimitedWrites,
    Tmpfs,
};

// For a test that runs on every kind of small disk, each case named by its kind.
inline auto EverySmallDisk()
{
    return ::testing::Values(ESmallDisk::LimitedWrites, ESmallDisk::Tmpfs);
}
inline std::string SmallDiskName(const ::testing::TestParamInfo<ESmallDisk>& info)
{
    return info.param == ESmallDisk::Tmpfs ? "Tmpfs" : "LimitedWrites";
}

class CSmallDisk
{
public:
    explicit CSmallDisk(ESmallDisk kind = ESmallDisk::LimitedWrites, int kilobytes = 256) : m_kind(kind)
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        if (kind == ESmallDisk::LimitedWrites) {
            m_usable = true;
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        if (mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  options.constData())
            != 0) {
            m_why = QStringLiteral("a full disk cannot be made here: mounting a tmpfs failed (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_usable = true;
    }
    ~CSmallDisk()
    {
        if (m_kind == ESmallDisk::LimitedWrites)
            QvUnlimitWrites();
        else if (m_usable)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool Usable() const { return m_usable; }
    QString Why() const { return m_why; }
    QString Path(const QString& name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

    // Takes every free byte but room, so that a write beyond them fails; Free() gives them
    // back. A tmpfs still lets a file grow to the end of its last page.
    void Fill(qint64 room = 0)
    {
        if (m_kind == ESmallDisk::LimitedWrites) {
            QvLimitWrites(QFile::encodeName(Path()).constData(), room, 0);
            return;
        }
        QFile filler(Path(FILLER));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.left(1)) == 1) {
        }
        if (room > 0)
            filler.resize(std::max<qint64>(0, filler.size() - room));
    }
    // Fill or FillLate.
    void FillTellingLate(bool lateNotice) { lateNotice ? FillLate() : Fill(); }
    // As Fill, for a file system that tells of a full disk late: every write seems to
    // succeed, the bytes beyond room are lost, and only a sync of the file fails.
    void FillLate(qint64 room = 0)
    {
        if (m_kind != ESmallDisk::LimitedWrites) {
            ADD_FAILURE() << "a tmpfs tells of a full disk at once";
            return;
        }
        QvLimitWrites(QFile::encodeName(Path()).constData(), room, 1);
    }
    void Free()
    {
        if (m_kind == ESmallDisk::LimitedWrites)
            QvUnlimitWrites();
        else
            QFile::remove(Path(FILLER));
    }

private:
    static constexpr const char* FILLER = ".filler";
    ESmallDisk m_kind;
    QTemporaryDir m_dir;
    QString m_why;
    bool m_usable = false;
};

// The reason the program gives for a full disk: Qt's words, in the language of the Qt texts
// loaded (the window tests load German ones).
inline QString NoRoomText()
{
    return qt_error_string(ENOSPC);
}

// What the program says (in German) when a save of the file met a full disk.
inline QString FullDiskSaveMessage(const QString& path)
{
    return "Die Datei " + path + " konnte nicht gespeichert werden (" + NoRoomText()
           + "). Die bisherige Datei bleibt unverändert.";
}

// Saves once on a disk that refuses at once and once on one that tells late: each time the
// file keeps what it held and the user gets one message naming it (boxes: the boxes shown).
inline void ExpectFullDiskSavesKeepTheFile(CSmallDisk& disk, const QString& path, const std::function<void()>& save,
                                           QStringList& boxes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    for (const bool lateNotice : {false, true}) {
        boxes.clear();
        disk.FillTellingLate(lateNotice);
        save();
        disk.Free();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << lateNotice;
        file.close();
        ASSERT_EQ(boxes.size(), 1) << lateNotice;
        EXPECT_EQ(boxes[0], FullDiskSaveMessage(path));
    }
}

// Skips the calling test when no small disk can be had.
#define QV_REQUIRE_SMALL_DISK(disk)                                                                  \
    do {                                                                                             \
        if (!(disk).Usable())                                                                        \
            GTEST_SKIP() << (disk).Why().toStdString();                                              \
    } while (false)
