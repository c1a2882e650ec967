// Qt's file and colour dialogs read Qt's settings file when they are made and write it under
// Qt's lock when they close: what is no regular file at one of those names refuses the dialog
// at once, with the reason naming it, and nothing is made; a regular file lets it be made.
#include "core/util/IniShape.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/ReadableFile.h"
#include "core/util/QtDialogSettings.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "support/MessageBoxCapture.h"
#include "support/NotAFile.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int DIALOG_BOUND_MS = 20000;

// Removes whatever the case put at the name.
void Clear(const QString& path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir().rmdir(path);
    else
        QFile::remove(path);
}

// The two dialogs as the program makes them: made and closed again.
struct sDialogKind
{
    const char* what;
    std::function<bool()> make;
};

const sDialogKind kDialogs[] = {
    {"the file dialog", [] { return MakeQtDialog<CSparkFileDialog>(nullptr, true) != nullptr; }},
    {"the colour dialog", [] { return MakeQtDialog<QColorDialog>(nullptr, QColor(Qt::red)) != nullptr; }},
};

} // namespace

TEST(QtDialogSettings, PathIsQtsOwn)
{
    EXPECT_EQ(QtDialogSettingsPath(), QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName());
    EXPECT_TRUE(QtDialogSettingsPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST(QtDialogSettings, NoFileAtItsNamesRefusesTheDialogAtOnce)
{
    const QString file = QtDialogSettingsPath();
    const QString lock = file + QStringLiteral(".lock");
    Clear(file);
    Clear(lock);
    // Qt reads the file when a dialog is made, and takes the lock (after a gone owner's, the
    // name beside it) when it closes.
    struct sSpot
    {
        const char* what;
        std::function<QString(eNotAFile)> make;
    };
    const sSpot spots[] = {
        {"the settings file", [&](eNotAFile kind) { return MakeNotAFile(kind, file) ? file : QString(); }},
        {"its lock", [&](eNotAFile kind) { return MakeLockCase(eLockSpot::OwnName, kind, lock); }},
        {"beside a gone owner's lock", [&](eNotAFile kind) { return MakeLockCase(eLockSpot::BesideAGoneOwner, kind, lock); }},
    };
    for (const sDialogKind& dialog : kDialogs) {
        for (const sSpot& spot : spots) {
            for (const eNotAFile kind : kNotALock) {
                const QString what = QStringLiteral("%1, %2 at %3").arg(dialog.what, NotAFileName(kind), spot.what);
                SCOPED_TRACE(what.toStdString());
                const QString made = spot.make(kind);
                ASSERT_FALSE(made.isEmpty());
                const sReadRefusal refusal = CheckNameItself(made, SETTINGS_FILE_MAX_BYTES);
                CMessageBoxCapture boxes;
                bool shown = true;
                ReadWithin(what, DIALOG_BOUND_MS, false, kind == eNotAFile::Fifo ? made : QString(),
                           [&] { shown = dialog.make(); });
                EXPECT_FALSE(shown);
                ASSERT_EQ(boxes.texts.size(), 1);
                EXPECT_TRUE(boxes.texts.first().contains(made)) << boxes.texts.first().toStdString();
                EXPECT_TRUE(boxes.texts.first().contains(ReadRefusalReason(refusal))) << boxes.texts.first().toStdString();
                EXPECT_EQ(boxes.types.first() & MB_ICONMASK, MB_ICONWARNING);
                Clear(made);
                Clear(lock);
            }
        }
    }
}

TEST(QtDialogSettings, RegularFileLetsTheDialogBeMade)
{
    const QString file = QtDialogSettingsPath();
    Clear(file);
    Clear(file + QStringLiteral(".lock"));
    for (const bool present : {false, true}) {
        if (present) {
            QFile written(file);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write("[Qt]\nfiledialog=\n");
        }
        for (const sDialogKind& dialog : kDialogs) {
            SCOPED_TRACE(std::string(dialog.what) + (present ? " with the file" : " without it"));
            CMessageBoxCapture boxes;
            EXPECT_TRUE(dialog.make());
            EXPECT_TRUE(boxes.texts.isEmpty());
        }
        // The file dialog keeps its state there when it closes, as Qt does.
        const QSettings kept(QSettings::UserScope, QStringLiteral("QtProject"));
        EXPECT_TRUE(kept.childGroups().contains(QStringLiteral("FileDialog")));
    }
    Clear(file);
}
