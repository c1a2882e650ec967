// A workflow module that cannot be opened (missing beside the program, or a file that is no
// library, as when the browser engine's libraries are missing): asking for a workflow says
// so in a box, each time, and the program goes on without the window.
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/WorkflowsTextIds.h"
#include "core/util/Xml.h"
#include "gui/config/Workflows.h"
#include "support/MessageBoxCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(WorkflowModule, ThatCannotBeOpenedIsReportedInABoxEachTime)
{
    QTemporaryDir missing, broken;
    QFile notALibrary(broken.filePath(QStringLiteral(QV_WORKFLOW_MODULE)));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    const QString firstLine = LoadLangString(IDS_WORKFLOW_ENGINE_MISSING).section(u'\n', 0, 0);
    const XmlNodeOwner element(XmlNewElement("dlgworkflow"));
    XmlAddChildText(element.get(), "workflow", QStringLiteral("Inbetriebnahme"));
    for (const QString& folder : {missing.path(), broken.path()}) {
        SCOPED_TRACE(folder.toStdString());
        SetWorkflowModuleFolder(folder);
        CMessageBoxCapture boxes;
        EXPECT_EQ(RestoreWorkflowWindow(element.get()), nullptr);
        EXPECT_FALSE(LoadWorkflowModule());
        ASSERT_EQ(boxes.texts.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(boxes.texts[i].startsWith(firstLine + u'\n')) << boxes.texts[i].toStdString();
            EXPECT_TRUE(boxes.texts[i].contains(folder)) << boxes.texts[i].toStdString();
            EXPECT_EQ(boxes.types[i], unsigned(MB_OK | MB_ICONWARNING));
        }
    }
    SetWorkflowModuleFolder({});
}

} // namespace
