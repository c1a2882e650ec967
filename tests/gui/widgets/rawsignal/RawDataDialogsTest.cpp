// The recording set-up refuses what gives no file name and offers to create a missing
// folder; the colour and width dialog gives its rows back to the curves.
#include "core/platform/MessageBox.h"
#include "core/widgets/rawsignal/RawSignalSet.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/widgets/rawsignal/DlgRawAttribs.h"
#include "gui/widgets/rawsignal/DlgRawDataRecord.h"
#include "gui/widgets/chart/ChartStyle.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "support/MessageBoxCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Calls accept() directly, without running the dialog. A QDialog's result is Rejected until it is
// closed with another one, so a refused entry shows as one message and an unchanged result.
TEST(DlgRawDataRecord, RefusesPatternsThatGiveNoFileName)
{
    QTemporaryDir dir;
    struct sCase
    {
        const char* pattern;
        const char* error; // nullptr: accepted
    };
    // The first pattern fails on its placeholder. The next three get the other message, because
    // what they give cannot serve as a file name; "../%u" would lead out of the chosen folder.
    const sCase cases[] = {
        {"%q", "Pattern für Filename:\nungültiger Platzhalter"},
        {"%c", "Pattern für Filename:\nungültig als Filename"},
        {"", "Pattern für Filename:\nungültig als Filename"},
        {"../%u", "Pattern für Filename:\nungültig als Filename"},
        {"%u_%H_%M_%S", nullptr},
        {"Serie%n", nullptr},
    };
    for (const sCase& c : cases) {
        // A new capture for each case, so the message count starts at zero.
        CMessageBoxCapture boxes;
        // The name has a percent sign of its own, which must not be taken for a placeholder when
        // the pattern is checked.
        CDlgRawDataRecord dialog(QStringLiteral("50%Gas"), nullptr);
        dialog.SetValues(dir.path(), QString::fromUtf8(c.pattern), true);
        dialog.accept();
        if (c.error) {
            ASSERT_EQ(boxes.texts.size(), 1) << c.pattern;
            EXPECT_EQ(boxes.texts[0], QString::fromUtf8(c.error)) << c.pattern;
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty()) << c.pattern;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.pattern;
        }
    }
}

// The three blocks share one temporary folder and build on each other: the answer No leaves the
// folder missing, so the second block is asked again and creates it.
TEST(DlgRawDataRecord, AMissingFolderIsCreatedOrKeptAsTheUserSays)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("neu"));
    {
        CMessageBoxCapture boxes(IDNO);
        CDlgRawDataRecord dialog(QStringLiteral("M"), nullptr);
        dialog.SetValues(missing, QStringLiteral("%n"), false);
        dialog.accept();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Ordner %1 nicht vorhanden. Neu erzeugen?").arg(missing));
        // Declining the new folder does not hold the dialog open: the entries are accepted and the
        // folder stays missing.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(QDir(missing).exists());
        EXPECT_FALSE(dialog.GetOverwrite());
    }
    {
        CMessageBoxCapture boxes(IDYES);
        CDlgRawDataRecord dialog(QStringLiteral("M"), nullptr);
        dialog.SetValues(missing, QStringLiteral("%n"), true);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(QDir(missing).exists());
    }
    {
        // Two levels cannot be created at once.
        const QString deep = dir.filePath(QStringLiteral("a/b"));
        CMessageBoxCapture boxes(IDYES);
        CDlgRawDataRecord dialog(QStringLiteral("M"), nullptr);
        dialog.SetValues(deep, QStringLiteral("%n"), true);
        dialog.accept();
        // The first message is the question, the second the failure to create "a/b" while "a" is
        // missing. The dialog is then not accepted.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts[1], QStringLiteral("Fehler beim Erzeugen von Ordner %1!").arg(deep));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(DlgRawAttribs, RowsGoBackToTheShownCurves)
{
    CRawSignalSet set;
    set.Path(1).shown[1] = true;
    set.Path(4).shown[0] = true;
    set.Path(4).shown[1] = true;
    CDlgRawAttribs dialog(set, nullptr);
    QTableWidget* grid = dialog.Grid();
    // One row for each shown direction, in path order: row 0 is path index 1, direction 1, and
    // rows 1 and 2 are the two directions of path index 4. The labels count both from 1, hence
    // "Pfad 2.2".
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Pfad 2.2"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Pfad 5.2"));
    EXPECT_EQ(static_cast<QComboBox*>(grid->cellWidget(0, 2))->currentText(), QStringLiteral("1"));
    dialog.SetRowColour(1, 0x123456);
    dialog.SetRowWidth(2, 3);
    dialog.Apply(set);
    EXPECT_EQ(set.Path(4).colour[0], 0x123456u);
    // Width 3 is stored as line type 6, while the untouched row, shown as width 1, keeps type 0.
    EXPECT_EQ(set.Path(4).lineType[1], 6);
    EXPECT_EQ(set.Path(1).lineType[1], 0);
    // Widths 1 to 6 survive the way to a line type and back; 0 and 7, just outside the range, fall
    // back to 1.
    for (int width = 0; width <= 7; ++width)
        EXPECT_EQ(ChartLineWidth(RawLineType(width)), width >= 1 && width <= 6 ? width : 1);
}

} // namespace
