#pragma once
// The desktop's trash of a test's own: a file the program moves to the trash goes into a
// home folder made for the test (on the temporary folder's file system, so the move is a
// rename), never into the user's, and the test can bring it back as a desktop would.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class CIsolatedTrash
{
public:
    // folderTemplate: where the home folder is made (as QTemporaryDir takes it), so that a
    // test that reads back every file of its folder sees what went to the trash.
    explicit CIsolatedTrash(const QString& folderTemplate = QDir::tempPath() + QStringLiteral("/qv-trash-XXXXXX"))
        : m_folder(folderTemplate), m_home(qgetenv("HOME")), m_data(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        const QString data = m_folder.filePath(QStringLiteral("data"));
        // Qt makes the trash in the data folder, not the data folder.
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    }
    ~CIsolatedTrash()
    {
        qputenv("HOME", m_home);
        if (m_data.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_data);
    }
    CIsolatedTrash(const CIsolatedTrash&) = delete;
    CIsolatedTrash& operator=(const CIsolatedTrash&) = delete;

    bool IsValid() const { return m_folder.isValid(); }

    // Moves every file of the trash back to the place its note names; the number restored,
    // -1 at the first that could not be.
    int RestoreAll() const
    {
        const QDir trash(m_folder.filePath(QStringLiteral("data/Trash")));
        int restored = 0;
        const QDir info(trash.filePath(QStringLiteral("info")));
        for (const QString& note : info.entryList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
            QFile file(info.filePath(note));
            if (!file.open(QIODevice::ReadOnly))
                return -1;
            const QByteArray text = file.readAll();
            const qsizetype at = text.indexOf("\nPath=") + 6;
            if (at < 6)
                return -1;
            const QString original = QString::fromUtf8(QByteArray::fromPercentEncoding(text.mid(at, text.indexOf('\n', at) - at)));
            if (!QFile::rename(trash.filePath(QStringLiteral("files/") + note.chopped(10)), original))
                return -1;
            ++restored;
        }
        return restored;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_home;
    QByteArray m_data;
};
