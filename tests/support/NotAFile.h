#pragma once
// Names that lead to what is no file a reader may take: a pipe without a writer, a link to
// /dev/zero, a folder, and a file without read permission; and a bounded run of a reader
// over them.
//
// A file without read permission stops root only without the two capabilities by which
// root reads every file. CNoFileOverride takes them from the calling thread's effective set
// while it lives (they stay permitted and come back at its end); a run without root has
// nothing to take. Capabilities are the thread's own: the reader must run on that thread.
#include "support/TimeBound.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

class CNoFileOverride
{
public:
    CNoFileOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~CNoFileOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    CNoFileOverride(const CNoFileOverride&) = delete;
    CNoFileOverride& operator=(const CNoFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// What stands at a name a test hands a reader.
enum class eNotAFile { Fifo, DevZeroLink, Folder, Unreadable };

inline const char* NotAFileName(eNotAFile kind)
{
    switch (kind) {
    case eNotAFile::Fifo: return "a pipe without a writer";
    case eNotAFile::DevZeroLink: return "a link to /dev/zero";
    case eNotAFile::Folder: return "a folder";
    case eNotAFile::Unreadable: return "a file without read permission";
    }
    return "";
}

// Puts it at path (which must be free); the unreadable file holds bytes. False when it
// could not be made.
inline bool MakeNotAFile(eNotAFile kind, const QString& path, const QByteArray& bytes = "text\n")
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case eNotAFile::Fifo: return mkfifo(name.constData(), 0600) == 0;
    case eNotAFile::DevZeroLink: return symlink("/dev/zero", name.constData()) == 0;
    case eNotAFile::Folder: return QDir().mkdir(path);
    case eNotAFile::Unreadable: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        return chmod(name.constData(), 0) == 0;
    }
    }
    return false;
}

// Whether this thread is refused reading the file: a check that the case tests what it says.
inline bool ReadRefusedHere(const QString& path)
{
    const int handle = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle >= 0)
        close(handle);
    return handle < 0;
}

// Runs read on the calling thread (widgets and the program's objects live there) while a
// watch waits for it within the bound: a reader that waits for a pipe's writer or reads a
// device without end must fail its test, not hold the test program. Past the bound a pipe
// at fifo (when given) gets a writer for a moment, which ends a wait in its open; a reader
// that still does not return cannot be stopped, and the test program ends with the case's
// name. With unreadable the thread reads without the capabilities of CNoFileOverride.
// Returns the time the read took.
template <class Read>
std::chrono::milliseconds ReadWithin(const QString& what, int boundMs, bool unreadable, const QString& fifo, Read read)
{
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    const std::string name = what.toStdString();
    const QByteArray pipe = QFile::encodeName(fifo);
    const int bound = TimeBoundMs(boundMs);
    std::thread watch([&done, name, pipe, bound] {
        if (done.wait_for(std::chrono::milliseconds(bound)) == std::future_status::ready)
            return;
        ADD_FAILURE() << name << ": the reader did not return within " << bound << " ms";
        if (!pipe.isEmpty()) {
            const int writer = open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                close(writer);
        }
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            std::fprintf(stderr, "%s: the reader never returned; the test program ends\n", name.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    const auto started = std::chrono::steady_clock::now();
    if (unreadable) {
        const CNoFileOverride noOverride;
        read();
    } else {
        read();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    finished.set_value();
    watch.join();
    return took;
}

// A file that is there but that no reader can take, as a test puts it at a file's name: a
// pipe, a link to a pipe (standing in for a link to a device), a file without read permission.
struct sUnreadFile
{
    const char* what;
    eNotAFile kind;
    bool throughLink;
};

inline constexpr sUnreadFile kUnreadFiles[] = {
    {"a pipe", eNotAFile::Fifo, false},
    {"a link to a pipe", eNotAFile::Fifo, true},
    {"no read permission", eNotAFile::Unreadable, false},
};

// Puts the case at path, the file holding bytes; behind a link it goes to device. Both names
// must be free. Returns the name of what was made, empty when it could not be made.
inline QString MakeUnreadFile(const sUnreadFile& file, const QString& path, const QString& device, const QByteArray& bytes)
{
    const QString made = file.throughLink ? device : path;
    if (!MakeNotAFile(file.kind, made, bytes) || (file.throughLink && !QFile::link(made, path)))
        return {};
    return made;
}

// ReadWithin on the case made at made: without the capabilities where the file has no read
// permission, and with its pipe at hand.
template <class Read>
std::chrono::milliseconds ReadWithin(const sUnreadFile& file, int boundMs, const QString& made, Read read)
{
    return ReadWithin(file.what, boundMs, file.kind == eNotAFile::Unreadable,
                      file.kind == eNotAFile::Fifo ? made : QString(), read);
}

// Whether the case stands as it was made: the link at path (where there was one), what is
// no file, or the file with its bytes (read after its permission is given back). Then both go.
inline ::testing::AssertionResult UnreadFileKeptAndGone(const sUnreadFile& file, const QString& path,
                                                        const QString& made, const QByteArray& bytes)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (QFileInfo(path).isSymLink() != file.throughLink) {
        result = ::testing::AssertionFailure() << path.toStdString() << (file.throughLink ? " is no longer a link" : " became a link");
    } else if (file.kind != eNotAFile::Unreadable) {
        if (!QFileInfo::exists(made) || QFileInfo(made).isFile())
            result = ::testing::AssertionFailure() << NotAFileName(file.kind) << " at " << made.toStdString()
                                                   << " was replaced";
    } else {
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        QFile kept(made);
        if (!kept.open(QIODevice::ReadOnly))
            result = ::testing::AssertionFailure() << made.toStdString() << " cannot be read";
        else if (const QByteArray now = kept.readAll(); now != bytes)
            result = ::testing::AssertionFailure() << made.toStdString() << " holds " << now.toStdString();
    }
    QFile::remove(path);
    if (!QFile::remove(made))
        QDir().rmdir(made);
    return result;
}
