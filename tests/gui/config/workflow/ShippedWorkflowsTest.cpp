// The workflows the program ships: every file reads with its screens, every macro its value
// lists, pages and forms name exists in the catalogue, and no bound element is empty.
#include "core/config/workflow/WorkflowFile.h"
#include "core/config/workflow/WorkflowFiles.h"
#include "core/meter/catalogue/Usewert.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <libxml/parser.h>

namespace {

class ShippedWorkflows : public MeterTest
{
};

// Gives an empty string when the file cannot be opened; the test then finds no bound element in it
// and fails at the count check.
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(ShippedWorkflows, ReadWithKnownMacrosAndBoundElementsWithContent)
{
    const QStringList languages = {"de", "en"};
    for (const QString& language : languages) {
        const QString folder = ShippedWorkflowDir(QV_PROGRAM_DATA, language);
        ASSERT_TRUE(folder.endsWith("Workflows_" + language)) << folder.toStdString();
        const sWorkflowFileList files = FindWorkflowFilesIn({folder});
        EXPECT_EQ(files.paths.size(), 2) << folder.toStdString();
        // Starts as every HTML page in the folder. Each screen strikes out the page it shows, so
        // what is left after all workflows are read is shown by no screen.
        QStringList pages = QDir(folder).entryList({"*.html"});
        for (const QString& path : files.paths) {
            QStringList asked;
            sWorkflow workflow;
            // The lookup handed to the loader notes each macro it is asked for before resolving it
            // in the catalogue, so the requests can be counted afterwards.
            ASSERT_EQ(LoadWorkflow(path, nullptr, nullptr,
                                   [&](const QString& macro) {
                                       asked << macro;
                                       return s_catalogue->FindByMacro(nullptr, macro);
                                   },
                                   200, workflow),
                      EWorkflowLoad::Loaded);
            EXPECT_GE(workflow.screens.size(), 2u) << path.toStdString();
            std::size_t entries = 0;
            for (const sScreen& screen : workflow.screens) {
                entries += screen.valueList.entries.size();
                EXPECT_TRUE(screen.HasHelp()) << path.toStdString();
                // The folder listing holds bare file names, so only the last part of the URL is
                // compared. A screen may have help without a URL, and then strikes out nothing.
                if (!screen.helpUrl.isEmpty())
                    pages.removeAll(QUrl(screen.helpUrl).fileName());
            }
            // One lookup is expected per value list entry. An entry dropped after its macro was
            // asked for would leave this sum short.
            EXPECT_EQ(entries, static_cast<std::size_t>(asked.size())) << path.toStdString();
            EXPECT_TRUE(m_boxes.texts.isEmpty());
        }
        EXPECT_TRUE(pages.isEmpty()) << "pages no screen shows: " << pages.join(' ').toStdString();

        // The pages, inline or files: every bound macro exists and every bound element has content.
        static const QRegularExpression bound(QStringLiteral("<(\\w+)[^>]*ReadFromUSM=\"([^:\"]+):[KNWEknwe]\"[^>]*?(/?)>(<)?"));
        // Only names made wholly of word characters match; a field whose name holds a hyphen, say,
        // is not checked.
        static const QRegularExpression named(QStringLiteral("<(?:input|select)[^>]*name=\"(\\w+)\""));
        for (const QString& name : QDir(folder).entryList({"*.xml", "*.html"})) {
            const QString text = ReadAll(folder + '/' + name);
            int count = 0;
            // Group 2 is the macro in front of the colon: W0:K gives W0. Group 3 catches the slash
            // of a self-closing element, group 4 a tag opening directly after this one. Either
            // means no content, though a single space between the tags already counts as content.
            for (const QRegularExpressionMatch& m : bound.globalMatch(text)) {
                ++count;
                EXPECT_NE(s_catalogue->FindByMacro(nullptr, m.captured(2)), nullptr) << name.toStdString() << ": "
                                                                                     << m.captured(2).toStdString();
                EXPECT_TRUE(m.captured(3).isEmpty() && m.captured(4).isEmpty())
                    << name.toStdString() << ": an empty element " << m.captured(0).toStdString();
            }
            // Without a match the loop above checks nothing and would pass, so each file must hold
            // at least one bound element.
            EXPECT_GT(count, 0) << name.toStdString();
            // Form fields carry the bare macro as their name. A file without any is accepted, so
            // there is no count here.
            for (const QRegularExpressionMatch& m : named.globalMatch(text))
                EXPECT_NE(s_catalogue->FindByMacro(nullptr, m.captured(1)), nullptr) << name.toStdString() << ": "
                                                                                     << m.captured(1).toStdString();
        }
    }
}

} // namespace
