// Labels, message boxes and tooltips show outside text (a file's or a meter's name, a typed
// port). Written as a picture tag that names a pipe or a device, it is shown as it stands, and
// nothing it names is waited on or read.
#include "gui/ui/widgets/ToolTipViewer.h"
#include "support/NotAFile.h"

#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <gtest/gtest.h>

TEST(PlainLabels, APictureTagInALabelOrATooltipIsShownAsItStandsAndOpensNothing)
{
    QTemporaryDir dir;
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::EndlessLink}) {
        SCOPED_TRACE(NotAFileName(kind));
        const QString path = dir.filePath(QStringLiteral("x%1").arg(int(kind)));
        ASSERT_TRUE(MakeNotAFile(kind, path));
        const QString text = QStringLiteral("<img src=\"%1\">").arg(path);
        const QString fifo = kind == eNotAFile::Fifo ? path : QString();

        QLabel label;
        ReadWithin(NotAFileName(kind), 5000, false, fifo, [&] {
            label.setText(text);
            label.show();
            label.adjustSize();
        });
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), text);

        QMessageBox box(QMessageBox::Warning, QStringLiteral("Box"), text);
        ReadWithin(NotAFileName(kind), 5000, false, fifo, [&] {
            box.show();
            QCoreApplication::processEvents();
        });

        ReadWithin(NotAFileName(kind), 5000, false, fifo, [&] {
            QToolTip::showText(label.mapToGlobal(QPoint()), ToolTipHtml(text), &label);
            QCoreApplication::processEvents();
        });
        QToolTip::hideText();
    }
}

// The program's own rich text, set as such, stays rich.
TEST(PlainLabels, ALabelSetToRichTextStaysRich)
{
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<b>bold</b>"));
    label.show();
    label.adjustSize();
    EXPECT_EQ(label.textFormat(), Qt::RichText);
}
