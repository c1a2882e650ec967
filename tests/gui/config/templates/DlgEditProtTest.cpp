// The report template editor: the lines its buttons build, the macros they put into the
// text, the tree of values and the buttons it allows, moves blocked at the edges, and the
// template loaded and saved byte for byte.
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"
#include "support/TestLanguages.h"
#include "support/WindowLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class DlgEditProtTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0);
        theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, "Nord", 0, 0, false)->SetMatrixVersion(150);
        theApp.SetUser(USER_LEVEL_EXPERT, {}); // the report editor is the Expert's
        m_dialog = std::make_unique<CDlgEditProt>(nullptr);
        m_dialog->show();
    }

    void TearDown() override
    {
        SetModalResponder({});
        m_dialog.reset();
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        MeterTest::TearDown();
    }

    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(FindCtrl(m_dialog.get(), id)); }
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(FindCtrl(m_dialog.get(), id)); }
    void Click(int id) const { Button(id)->click(); }

    void SetAttributes(const QString& x, const QString& y, const QString& h, const QString& t) const
    {
        Edit(CDlgEditProt::IDC_X)->setText(x);
        Edit(CDlgEditProt::IDC_Y)->setText(y);
        Edit(CDlgEditProt::IDC_HEIGHT)->setText(h);
        Edit(CDlgEditProt::IDC_TEXT_HEIGHT)->setText(t);
    }

    // The tree item of a value by its macro name.
    QTreeWidgetItem* Value(const QString& macro) const
    {
        const QList<QTreeWidgetItem*> found =
            m_dialog->GetTree()->findItems(macro, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The file dialogs answer with the path.
    static void AnswerFiles(const QString& path)
    {
        SetModalResponder([path](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }

    static QByteArray Utf16File(const QString& text)
    {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }

    std::unique_ptr<CDlgEditProt> m_dialog;
};

TEST_F(DlgEditProtTest, LineBuildersWriteTheirAttributes)
{
    struct sCase
    {
        QString x, y, h, t;
        int button;
        QString expected;
    };
    const sCase cases[] = {
        // Either separator is read; numbers are written with "%g" in the language's form.
        {"2.5", "", "", "", CDlgEditProt::IDC_TEXT_ADD, "$(TEXT:x=2,5)Summe"},
        {"1", "28,7", "0.50", "0,35", CDlgEditProt::IDC_TEXT_ADD, "$(TEXT:x=1:y=28,7:h=0,5:t=0,35)Summe"},
        // A picture never carries a text height; non-numbers are left out.
        {"1", "abc", "2", "0.3", CDlgEditProt::IDC_JPG_ADD, "$(JPG:x=1:h=2)logo.jpg"},
        {"3", "25.4", "10.5", "0.3", CDlgEditProt::IDC_KK_PICTURE, "$(KK_IMG:x=3:y=25,4:h=10,5)"},
        {"1", "2", "3", "4", CDlgEditProt::IDC_PAGE_BREAK, "$(FF)"},
        {"1", "2", "3", "4", CDlgEditProt::IDC_KK_START, "$(KK_STARTTAB)"},
        {"1", "2", "3", "4", CDlgEditProt::IDC_KK_DO, "$(KK_DOTAB)"},
    };
    Edit(CDlgEditProt::IDC_TEXT)->setText("Summe");
    Edit(CDlgEditProt::IDC_JPG_PATH)->setText("logo.jpg");
    QStringList expected;
    for (const sCase& c : cases) {
        SetAttributes(c.x, c.y, c.h, c.t);
        Click(c.button);
        expected << c.expected;
    }
    EXPECT_EQ(m_dialog->GetLines(), expected);

    // Empty text or picture path: nothing is appended.
    Edit(CDlgEditProt::IDC_TEXT)->clear();
    Edit(CDlgEditProt::IDC_JPG_PATH)->clear();
    Click(CDlgEditProt::IDC_TEXT_ADD);
    Click(CDlgEditProt::IDC_JPG_ADD);
    EXPECT_EQ(m_dialog->GetLines(), expected);

    // Enter in the text field appends its line; elsewhere it does nothing and the editor stays.
    SetAttributes("", "", "", "");
    Edit(CDlgEditProt::IDC_TEXT)->setText("Ende");
    Edit(CDlgEditProt::IDC_TEXT)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(m_dialog.get(), &enter);
    Edit(CDlgEditProt::IDC_X)->setFocus();
    QCoreApplication::sendEvent(m_dialog.get(), &enter);
    EXPECT_EQ(m_dialog->GetLines(), expected << "$(TEXT)Ende");
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(DlgEditProtTest, MacrosGoIntoTheTextAndFollowTheTreeSelection)
{
    QTreeWidget* tree = m_dialog->GetTree();
    ASSERT_GT(tree->topLevelItemCount(), 3);
    const int valueButtons[] = {CDlgEditProt::IDC_ADD_COORDINATE, CDlgEditProt::IDC_ADD_NAME, CDlgEditProt::IDC_ADD_VALUE,
                                CDlgEditProt::IDC_ADD_UNIT, CDlgEditProt::IDC_STANDARD_LINE,
                                CDlgEditProt::IDC_COLUMN_HEADING};
    // A group or nothing selected: the value buttons are off.
    for (int id : valueButtons)
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    tree->setCurrentItem(tree->topLevelItem(0));
    for (int id : valueButtons)
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    ASSERT_NE(Value("VolumenStrom"), nullptr);
    tree->setCurrentItem(Value("VolumenStrom"));
    for (int id : valueButtons)
        EXPECT_TRUE(Button(id)->isEnabled()) << id;

    for (int id : {CDlgEditProt::IDC_ADD_COORDINATE, CDlgEditProt::IDC_ADD_NAME, CDlgEditProt::IDC_ADD_VALUE,
                   CDlgEditProt::IDC_ADD_UNIT, CDlgEditProt::IDC_ADD_PAGE, CDlgEditProt::IDC_ADD_DATE})
        Click(id);
    // An empty question only takes the focus.
    Click(CDlgEditProt::IDC_ASK);
    EXPECT_EQ(m_dialog->focusWidget(), Edit(CDlgEditProt::IDC_ASK_PROMPT));
    Edit(CDlgEditProt::IDC_ASK_PROMPT)->setText("Prüfer");
    Click(CDlgEditProt::IDC_ASK);
    auto* items = qobject_cast<QComboBox*>(FindCtrl(m_dialog.get(), CDlgEditProt::IDC_KK_ITEM));
    ASSERT_GT(items->count(), 0);
    EXPECT_EQ(items->currentIndex(), 0);
    Click(CDlgEditProt::IDC_KK_TEXT);
    EXPECT_EQ(Edit(CDlgEditProt::IDC_TEXT)->text(),
              "$(K:VolumenStrom)$(N:VolumenStrom)$(W:VolumenStrom)$(E:VolumenStrom)$(S)$(D)$(A:Prüfer)$(KK:"
                  + items->itemText(0) + ")");
    EXPECT_TRUE(m_dialog->GetLines().isEmpty());

    // A standard line on a group's last value goes on to the first value of the next group
    // with values; on the very last value the selection stays.
    QTreeWidgetItem* first = tree->topLevelItem(0);
    QTreeWidgetItem* last = first->child(first->childCount() - 1);
    tree->setCurrentItem(last);
    Edit(CDlgEditProt::IDC_X)->setText("5");
    Click(CDlgEditProt::IDC_STANDARD_LINE);
    Click(CDlgEditProt::IDC_COLUMN_HEADING);
    QTreeWidgetItem* next = nullptr;
    for (int g = 1; g < tree->topLevelItemCount() && !next; ++g)
        if (tree->topLevelItem(g)->childCount() > 0)
            next = tree->topLevelItem(g)->child(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(tree->currentItem(), next);
    EXPECT_EQ(m_dialog->GetLines(), QStringList({"$(TEXT:x=5)$(Z:" + last->text(0) + ")", "$(TEXT:x=5)$(U:" + next->text(0) + ")"}));
    QTreeWidgetItem* lastGroup = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QTreeWidgetItem* veryLast = lastGroup->child(lastGroup->childCount() - 1);
    tree->setCurrentItem(veryLast);
    Click(CDlgEditProt::IDC_STANDARD_LINE);
    EXPECT_EQ(tree->currentItem(), veryLast);
}

TEST_F(DlgEditProtTest, SelectedLinesMoveInOrderAndAnEdgeBlocksTheMove)
{
    struct sCase
    {
        void (CDlgEditProt::*move)();
        std::vector<int> selected;
        QString expected;
    };
    const sCase cases[] = {
        {&CDlgEditProt::MoveUp, {1, 3}, "BADCE"},
        {&CDlgEditProt::MoveUp, {0, 2}, "ABCDE"},
        {&CDlgEditProt::MoveToTop, {2, 4}, "CEABD"},
        {&CDlgEditProt::MoveToTop, {0, 3}, "ABCDE"},
        {&CDlgEditProt::MoveDown, {1, 3}, "ACBED"},
        {&CDlgEditProt::MoveDown, {1, 4}, "ABCDE"},
        {&CDlgEditProt::MoveToEnd, {0, 2}, "BDEAC"},
        {&CDlgEditProt::MoveToEnd, {2, 4}, "ABCDE"},
    };
    for (const sCase& c : cases) {
        m_dialog->SetLines({"A", "B", "C", "D", "E"});
        CListCtrlDragOrder* list = m_dialog->GetList();
        QString selected;
        for (int row : c.selected) {
            list->topLevelItem(row)->setSelected(true);
            selected += list->topLevelItem(row)->text(0);
        }
        (m_dialog.get()->*c.move)();
        EXPECT_EQ(m_dialog->GetLines().join(QString()), c.expected) << selected.toStdString();
        QString stillSelected;
        for (QTreeWidgetItem* item : list->selectedItems())
            stillSelected += item->text(0);
        std::sort(stillSelected.begin(), stillSelected.end());
        EXPECT_EQ(stillSelected, selected) << c.expected.toStdString();
    }
    m_dialog->SetLines({"A", "B", "C", "D", "E"});
    m_dialog->GetList()->topLevelItem(1)->setSelected(true);
    m_dialog->GetList()->topLevelItem(3)->setSelected(true);
    m_dialog->DeleteSelected();
    EXPECT_EQ(m_dialog->GetLines().join(QString()), "ACE");
}

TEST_F(DlgEditProtTest, LoadAndSaveKeepEveryLineByteForByte)
{
    // UTF-16 with its BOM, an empty line and a CR before a line feed.
    const QString source = Path("in.rpr");
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(Utf16File(QStringLiteral("$(TEXT:t=0.7)Prüfschein\r\n\n$(TEXT)$(Z:Cm)\n$(FF)\n")));
    in.close();
    AnswerFiles(source);
    Click(CDlgEditProt::IDC_LOAD);
    EXPECT_EQ(m_dialog->GetLines(), QStringList({"$(TEXT:t=0.7)Prüfschein", "", "$(TEXT)$(Z:Cm)", "$(FF)"}));
    EXPECT_TRUE(m_dialog->windowTitle().endsWith(": " + source)) << m_dialog->windowTitle().toStdString();

    const QString saved = Path("out.rpr");
    AnswerFiles(saved);
    Click(CDlgEditProt::IDC_SAVE);
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), Utf16File(QStringLiteral("$(TEXT:t=0.7)Prüfschein\n\n$(TEXT)$(Z:Cm)\n$(FF)\n")));
    EXPECT_EQ(m_dialog->GetTemplatePath(), saved);

    // A file without the BOM is text in the language's code page.
    const QString ansi = Path("ansi.rpr");
    QFile cp(ansi);
    ASSERT_TRUE(cp.open(QIODevice::WriteOnly));
    cp.write("$(TEXT)Gr\xFC\xDF" "e\r\n\r\n$(FF)");
    cp.close();
    AnswerFiles(ansi);
    Click(CDlgEditProt::IDC_LOAD);
    EXPECT_EQ(m_dialog->GetLines(), QStringList({"$(TEXT)Grüße", "", "$(FF)"}));

    // An empty list is not saved; a file that cannot be created is reported.
    m_dialog->SetLines({});
    AnswerFiles(Path("empty.rpr"));
    Click(CDlgEditProt::IDC_SAVE);
    EXPECT_FALSE(QFile::exists(Path("empty.rpr")));
    m_dialog->SetLines({"$(FF)"});
    EXPECT_FALSE(m_dialog->SaveTemplate(ExpertPass<EAct::ReportEditor>(), Path("missing/folder.rpr")));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].contains(Path("missing/folder.rpr"))) << m_boxes.texts[0].toStdString();
}

// On a full disk the template keeps its old file, and the user learns which file and why.
TEST_F(DlgEditProtTest, ASaveOnAFullDiskKeepsTheOldTemplateAndSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.Path("t.rpr");
    m_dialog->SetLines({"$(TEXT)Prüfschein", "$(FF)"});
    ASSERT_TRUE(m_dialog->SaveTemplate(ExpertPass<EAct::ReportEditor>(), path));
    m_dialog->SetLines({"$(TEXT)Prüfschein", "$(TEXT)$(Z:Cm)", "$(FF)"});
    ExpectFullDiskSavesKeepTheFile(disk, path, [&] {
        AnswerFiles(path);
        Click(CDlgEditProt::IDC_SAVE);
    }, m_boxes.texts);
}

// In every language on a 1024 x 768 screen the editor shows every heading, label and button
// whole, and its title names it as the menu item that opens it does (the German ones differ
// by a hyphen).
TEST_F(DlgEditProtTest, EveryTextShowsWholeAndTheTitleNamesItAsTheMenuDoesInEveryLanguage)
{
    const auto bare = [](QString text) { return text.remove(u'&').remove(u'-').toLower(); };
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SCOPED_TRACE(language.code);
        SelectTestLanguage(language.index);
        CDlgEditProt editor(nullptr);
        editor.SetWorkAreaForTest(QRect(0, 0, 1024, 768));
        editor.show();
        const QStringList faults = LayoutFaults(editor);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_EQ(bare(editor.windowTitle()), bare(LoadLangString(IDS_MENU_REPORT_EDITOR)));
    }
    SelectTestLanguage(LANG_DE);
}

} // namespace
