#pragma once
// A small file system of the test's own (a tmpfs mounted on a temporary folder) that the
// test can fill, to see what a save does on a full disk. Mounting needs the right to mount
// (root in the test containers); where it is missing, Usable() is false and Why() says so,
// and the test skips itself with that reason.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class CSmallDisk
{
public:
    explicit CSmallDisk(int kilobytes = 256)
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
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
        m_mounted = true;
    }
    ~CSmallDisk()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool Usable() const { return m_mounted; }
    QString Why() const { return m_why; }
    QString Path(const QString& name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

    // Takes every free byte, so that the next write fails; Free() gives them back.
    void Fill()
    {
        QFile filler(Path(FILLER));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.left(1)) == 1) {
        }
    }
    void Free() { QFile::remove(Path(FILLER)); }

private:
    static constexpr const char* FILLER = ".filler";
    QTemporaryDir m_dir;
    QString m_why;
    bool m_mounted = false;
};

// Skips the calling test when no small disk can be had.
#define QV_REQUIRE_SMALL_DISK(disk)                                                                  \
    do {                                                                                             \
        if (!(disk).Usable())                                                                        \
            GTEST_SKIP() << (disk).Why().toStdString();                                              \
    } while (false)
