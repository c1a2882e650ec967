// The dialogs that ask for text, as the user meets them: shown and active, the typing goes
// into the first field (a name it holds is replaced), Return presses OK, and Tab walks only
// over controls that can be seen.
#include "core/app/AppCore.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/platform/MessageBox.h"
#include "core/util/UserLevel.h"
#include "gui/app/sites/DlgSiteInfo.h"
#include "gui/app/users/DlgLogin.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/inspection/DlgInspectionWizardPresetName.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "support/MessageBoxCapture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::vector<CAskField> Questions()
{
    std::vector<CAskField> fields(2);
    fields[0] = {QStringLiteral("Prüfer"), {}, CAskField::FIRST_CTRL_ID};
    fields[1] = {QStringLiteral("Auftrag"), {}, static_cast<std::uint16_t>(CAskField::FIRST_CTRL_ID + 1)};
    return fields;
}

struct sTextDialog
{
    const char* name;
    std::function<CDlgBase*()> make;
    int firstField;
    // Whether the test may let OK run (the site's OK renames and saves the site).
    bool returnEnds;
};

void PrintTo(const sTextDialog& dialog, std::ostream* out)
{
    *out << dialog.name;
}

std::vector<CAskField> g_questions = Questions();

const sTextDialog TEXT_DIALOGS[] = {
    {"template questions", [] { return new CUsrPdfDlg(g_questions, nullptr); }, CAskField::FIRST_CTRL_ID, true},
    {"meter rename", [] { return new CDlgRenameUsm(nullptr, nullptr, QStringLiteral("neuer USM 1")); },
     CDlgRenameUsm::IDC_NAME, true},
    // Logged in above the monitor's level, the login asks for a password.
    {"login",
     [] {
         AppCore()->SetUser(USER_LEVEL_OPERATOR, {});
         auto* login = new CDlgLogin(nullptr);
         AppCore()->SetUser(USER_LEVEL_MONITOR, {});
         return login;
     },
     CDlgLogin::IDC_PASSWORD, true},
    {"preset name", [] { return new CDlgInspectionWizardPresetName(nullptr, QStringLiteral("Erdgas")); },
     CDlgInspectionWizardPresetName::IDC_NAME, true},
    {"site information", [] { return new CDlgSiteSettings(nullptr); }, CDlgSiteSettings::IDC_NAME, false},
};

class TextDialogs : public ::testing::TestWithParam<sTextDialog>
{
};

TEST_P(TextDialogs, OpenWithTheFocusInTheFirstFieldAndReturnPressesOk)
{
    const sTextDialog& c = GetParam();
    g_questions = Questions();
    CMessageBoxCapture boxes;
    std::unique_ptr<CDlgBase> dialog(c.make());
    // What Return did: the dialog accepted, or its default button clicked (an OK that
    // refuses the entry keeps the dialog open).
    int ended = 0;
    QObject::connect(dialog.get(), &QDialog::accepted, [&ended] { ++ended; });
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault())
            QObject::connect(button, &QPushButton::clicked, [&ended] { ++ended; });

    auto* first = qobject_cast<QLineEdit*>(FindCtrl(dialog.get(), c.firstField));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), first) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ost"));
    EXPECT_EQ(first->text(), QStringLiteral("Ost"));

    // Tab goes round the controls the user sees and comes back to the first field.
    QWidget* at = first;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(dialog->Content()->isAncestorOf(at) && at->isVisible())
            << "step " << step << ": " << at->metaObject()->className() << " " << at->objectName().toStdString();
        if (at == first)
            break;
    }
    EXPECT_EQ(at, first) << "the Tab never came back to the first field";

    if (!c.returnEnds)
        return;
    // Return in each field goes on to the next one; in the last it is OK's.
    QTest::keyClick(first, Qt::Key_Return);
    if (auto* ask = qobject_cast<CUsrPdfDlg*>(dialog.get())) {
        QWidget* second = FindCtrl(ask, CAskField::FIRST_CTRL_ID + 1);
        EXPECT_EQ(QApplication::focusWidget(), second);
        EXPECT_EQ(ended, 0);
        QTest::keyClicks(second, QStringLiteral("4711"));
        QTest::keyClick(second, Qt::Key_Return);
        EXPECT_EQ(g_questions[0].answer, QStringLiteral("Ost"));
        EXPECT_EQ(g_questions[1].answer, QStringLiteral("4711"));
    }
    EXPECT_GT(ended, 0) << "Return did not press OK";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TextDialogs, ::testing::ValuesIn(TEXT_DIALOGS),
                         [](const ::testing::TestParamInfo<sTextDialog>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
