#include "core/app/SiteFileLimits.h"
#include "core/app/sites/SiteRemoval.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "core/util/Xml.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/app/sites/SiteTree.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "SiteTestFixture.h"
#include "support/IsolatedTrash.h"
#include "support/NotAFile.h"
#include "support/SmallDisk.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <unistd.h>

#include "support/QtPrinters.h"
#include "support/TimeBound.h"

namespace {

class SiteSelector : public SiteTestFixture
{
protected:
    void SetUp() override
    {
        SiteTestFixture::SetUp();
        ASSERT_TRUE(trash.IsValid());
    }

    // The tree as text: folders as "name[...]", sites by name, separated by blanks.
    static QString Shape(const QTreeWidgetItem* item)
    {
        QStringList parts;
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            parts << (CSiteTree::IsFolder(child) ? child->text(0) + u'[' + Shape(child) + u']' : child->text(0));
        }
        return parts.join(u' ');
    }
    static QString Shape(const CSiteTree* tree) { return Shape(tree->invisibleRootItem()); }

    static QTreeWidgetItem* Find(const CSiteTree* tree, const QString& label)
    {
        const auto items = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }

    // What Return in the label editor does.
    static void CommitLabel(CSiteTree* tree, QLineEdit* editor, const QString& text)
    {
        editor->setText(text);
        emit tree->itemDelegate()->commitData(editor);
        emit tree->itemDelegate()->closeEditor(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void Click(CDlgSiteSelector& dlg, int id) { static_cast<QPushButton*>(FindCtrl(&dlg, id))->click(); }

    // What a removal moves to the trash goes into the test's own.
    CIsolatedTrash trash;

    static constexpr char kTree[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<sites>
  <folder name="North">
    <site name="Alpha"/>
    <!-- comments and unknown elements are skipped -->
    <pipe name="x"/>
    <folder name="Coast">
      <site name="Beta"/>
    </folder>
  </folder>
  <site name="Gamma"/>
</sites>
)";
};

TEST_F(SiteSelector, FirstStartOffersOneNewSiteAndOkChoosesIt)
{
    CDlgSiteSelector dlg(nullptr, "Anything");
    EXPECT_EQ("neue Anlage 1", Shape(dlg.GetTree()));
    ASSERT_TRUE(dlg.GetTree()->currentItem());
    EXPECT_EQ("neue Anlage 1", dlg.GetTree()->currentItem()->text(0));
    EXPECT_EQ("Quorvalent - Anlage auswählen", dlg.windowTitle());
    dlg.OnOK();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    EXPECT_EQ("neue Anlage 1", dlg.GetSelectedSite());
    EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="neue Anlage 1"/>)"));
}

TEST_F(SiteSelector, LoadsNestingPreselectsAndWritesTheSameTreeBack)
{
    Write("sites.xml", kTree);
    CDlgSiteSelector dlg(nullptr, "Beta");
    CSiteTree* tree = dlg.GetTree();
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma", Shape(tree));
    EXPECT_EQ(Find(tree, "Beta"), tree->currentItem());
    EXPECT_TRUE(Find(tree, "Coast")->isExpanded());

    // Unchanged: OK leaves the file as the user wrote it.
    dlg.OnOK();
    EXPECT_EQ("Beta", dlg.GetSelectedSite());
    EXPECT_EQ(QByteArray(kTree), Read("sites.xml"));

    dlg.SaveSitesXml();
    CDlgSiteSelector again(nullptr, {});
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma", Shape(again.GetTree()));
    EXPECT_EQ(nullptr, again.GetTree()->currentItem());
    EXPECT_FALSE(FindCtrl(&again, IDOK)->isEnabled());
    EXPECT_FALSE(FindCtrl(&again, CDlgSiteSelector::IDC_REMOVE)->isEnabled());
}

TEST_F(SiteSelector, NewNamesCountOnFromTheLargestNumberInTheWholeTree)
{
    Write("sites.xml", R"(<sites><folder name="f"><site name="neue Anlage 1"/></folder>
        <site name="neue Anlage  7"/><site name="neue Anlage -1"/><site name="neue Anlage 99999999999999999999"/>
        <site name="neue Anlagen 40"/><site name="Neue Anlage 30"/></sites>)");
    CDlgSiteSelector dlg(nullptr, {});
    EXPECT_EQ("neue Anlage 8", dlg.GetTree()->NewName("neue Anlage"));
    EXPECT_EQ("neuer Ordner 1", dlg.GetTree()->NewName("neuer Ordner"));
}

TEST_F(SiteSelector, ButtonsPlaceNewItemsBesideASiteOrInsideAFolder)
{
    Write("sites.xml", kTree);
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    Click(dlg, CDlgSiteSelector::IDC_NEW_SITE);
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma neue Anlage 1", Shape(tree));
    EXPECT_TRUE(FindCtrl(&dlg, IDOK)->isEnabled());

    tree->setCurrentItem(Find(tree, "North"));
    Click(dlg, CDlgSiteSelector::IDC_NEW_FOLDER);
    EXPECT_EQ("North[Alpha Coast[Beta] neuer Ordner 1[]] Gamma neue Anlage 1", Shape(tree));
    EXPECT_EQ(Find(tree, "neuer Ordner 1"), tree->currentItem());
    EXPECT_TRUE(Find(tree, "North")->isExpanded());
    EXPECT_FALSE(FindCtrl(&dlg, IDOK)->isEnabled());

    tree->setCurrentItem(Find(tree, "Alpha"));
    Click(dlg, CDlgSiteSelector::IDC_NEW_SITE);
    EXPECT_EQ("North[Alpha neue Anlage 2 Coast[Beta] neuer Ordner 1[]] Gamma neue Anlage 1", Shape(tree));
}

TEST_F(SiteSelector, ContextMenuPlacesNewItemsAtTheClickedItemWithoutSelectingThem)
{
    Write("sites.xml", kTree);
    CDlgSiteSelector dlg(nullptr, "Alpha");
    CSiteTree* tree = dlg.GetTree();
    using Command = CDlgSiteSelector::EContextCommand;
    dlg.OnContextCommand(Find(tree, "Coast"), Command::NewSite);
    dlg.OnContextCommand(Find(tree, "Gamma"), Command::NewFolder);
    dlg.OnContextCommand(nullptr, Command::NewSite);
    EXPECT_EQ("North[Alpha Coast[Beta neue Anlage 1]] Gamma neuer Ordner 1[] neue Anlage 2", Shape(tree));
    EXPECT_EQ(Find(tree, "Alpha"), tree->currentItem());
    EXPECT_FALSE(Find(tree, "Coast")->isExpanded());

    dlg.OnContextCommand(Find(tree, "Gamma"), Command::Remove);
    EXPECT_EQ((QStringList{"Soll die Anlage Gamma wirklich gelöscht werden?"}), boxes.texts);
    EXPECT_EQ("North[Alpha Coast[Beta neue Anlage 1]] neuer Ordner 1[] neue Anlage 2", Shape(tree));
}

TEST_F(SiteSelector, AutoScrollStaysInsideTheScrollRange)
{
    QByteArray xml = "<sites>";
    for (int i = 0; i < 60; ++i)
        xml += "<site name=\"S" + QByteArray::number(i) + "\"/>";
    Write("sites.xml", xml + "</sites>");
    CDlgSiteSelector dlg(nullptr, {});
    dlg.show();
    CSiteTree* tree = dlg.GetTree();
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    tree->AutoScroll(-1);
    EXPECT_EQ(0, bar->value());
    tree->AutoScroll(1);
    EXPECT_EQ(1, bar->value());
    tree->AutoScroll(1000);
    EXPECT_EQ(bar->maximum(), bar->value());
}

TEST_F(SiteSelector, FolderRemovalAsksPerSiteAndStopsAtNo)
{
    Write("sites.xml", R"(<sites><folder name="F"><site name="S1"/><site name="S2"/><site name="S3"/></folder>
        <site name="S1"/></sites>)");
    for (const char* name : {"S1.xml", "S2.xml", "S3.xml"})
        Write(name, "<site/>");
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    tree->setCurrentItem(Find(tree, "F"));
    boxes.answers = {IDYES, IDNO};
    Click(dlg, CDlgSiteSelector::IDC_REMOVE);
    // S1 still stands in the tree at the root, so its file stays and is not named.
    EXPECT_EQ((QStringList{"Soll die Anlage S1 wirklich gelöscht werden?",
                           "Soll die Anlage S2 wirklich gelöscht werden?\n\nDiese Dateien kommen in den Papierkorb, "
                           "aus dem sie sich zurückholen lassen:\n" + Path("S2.xml")}),
              boxes.texts);
    EXPECT_EQ("F[S2 S3] S1", Shape(tree));
    EXPECT_TRUE(Exists("S1.xml"));
    EXPECT_TRUE(Exists("S2.xml"));

    boxes.texts.clear();
    Click(dlg, CDlgSiteSelector::IDC_REMOVE);
    EXPECT_EQ(2, boxes.texts.size());
    EXPECT_EQ("S1", Shape(tree));
    EXPECT_FALSE(Exists("S2.xml"));
    EXPECT_FALSE(Exists("S3.xml"));
}

TEST_F(SiteSelector, DropRules)
{
    struct Case
    {
        const char* dragged;
        const char* target;
        bool after;
        bool moved;
        const char* shape;
    };
    const Case cases[] = {
        {"North", "Coast", false, false, "North[Alpha Coast[Beta]] Gamma"}, // into its own subtree
        {"Alpha", "North", false, false, "North[Alpha Coast[Beta]] Gamma"}, // onto its own folder
        {"Gamma", "Gamma", true, false, "North[Alpha Coast[Beta]] Gamma"},
        {"Gamma", "Alpha", false, true, "North[Gamma Alpha Coast[Beta]]"},
        {"Gamma", "Alpha", true, true, "North[Alpha Gamma Coast[Beta]]"},
        {"Gamma", "Coast", false, true, "North[Alpha Coast[Beta Gamma]]"},
        {"Coast", "Gamma", true, true, "North[Alpha] Gamma Coast[Beta]"},
    };
    Write("sites.xml", kTree);
    for (const Case& c : cases) {
        CDlgSiteSelector dlg(nullptr, {});
        CSiteTree* tree = dlg.GetTree();
        EXPECT_EQ(c.moved, tree->MoveItem(Find(tree, c.dragged), Find(tree, c.target), c.after)) << c.dragged;
        EXPECT_EQ(c.shape, Shape(tree)) << c.dragged << " onto " << c.target;
        EXPECT_EQ(c.moved, tree->IsChanged());
    }
}

TEST_F(SiteSelector, DraggingWithTheMouseDropsBeforeTheUpperHalfAndEscapeCancels)
{
    Write("sites.xml", R"(<sites><site name="A"/><site name="B"/><site name="C"/></sites>)");
    CDlgSiteSelector dlg(nullptr, {});
    dlg.show();
    CSiteTree* tree = dlg.GetTree();
    QWidget* view = tree->viewport();
    const QRect a = tree->visualItemRect(Find(tree, "A"));
    const QRect c = tree->visualItemRect(Find(tree, "C"));

    QTest::mousePress(view, Qt::LeftButton, {}, c.center());
    QTest::mouseMove(view, c.center() - QPoint(0, c.height()));
    EXPECT_TRUE(tree->IsDragging());
    QTest::mouseMove(view, a.center() - QPoint(0, a.height() / 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, a.center() - QPoint(0, a.height() / 4));
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ("C A B", Shape(tree));

    const QRect b = tree->visualItemRect(Find(tree, "B"));
    QTest::mousePress(view, Qt::LeftButton, {}, b.center());
    QTest::mouseMove(view, b.center() - QPoint(0, b.height()));
    ASSERT_TRUE(tree->IsDragging());
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(tree->IsDragging());
    QTest::mouseRelease(view, Qt::LeftButton, {}, b.center() - QPoint(0, b.height()));
    EXPECT_EQ("C A B", Shape(tree));
}

TEST_F(SiteSelector, RenamingChecksTheNameAndMovesTheSiteFile)
{
    Write("sites.xml", kTree);
    Write("Alpha.xml", "<site client=\"a\"/>");
    Write("Gamma.xml", "<site/>");
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();

    EXPECT_FALSE(tree->RenameItem(Find(tree, "Alpha"), "site"));
    EXPECT_FALSE(tree->RenameItem(Find(tree, "Coast"), "Gamma"));
    EXPECT_EQ((QStringList{"site hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen.",
                           "Anlage Gamma schon vorhanden"}),
              boxes.texts);
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma", Shape(tree));
    EXPECT_FALSE(tree->IsChanged());

    EXPECT_TRUE(tree->RenameItem(Find(tree, "Alpha"), "  Delta "));
    EXPECT_EQ("North[Delta Coast[Beta]] Gamma", Shape(tree));
    EXPECT_FALSE(Exists("Alpha.xml"));
    EXPECT_EQ("<site client=\"a\"/>", Read("Delta.xml"));
}

TEST_F(SiteSelector, TheLabelEditorCommitsThroughTheNameCheck)
{
    Write("sites.xml", kTree);
    CDlgSiteSelector dlg(nullptr, "Gamma");
    dlg.show();
    CSiteTree* tree = dlg.GetTree();
    Click(dlg, CDlgSiteSelector::IDC_RENAME);
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(tree->IsEditing());
    // OK waits while a label is being edited.
    dlg.OnOK();
    EXPECT_NE(QDialog::Accepted, dlg.result());
    CommitLabel(tree, editor, "usrplot");
    EXPECT_EQ((QStringList{"usrplot hat eine spezielle Bedeutung. Benutzen Sie einen anderen Namen."}), boxes.texts);
    EXPECT_EQ("Gamma", tree->currentItem()->text(0));

    Click(dlg, CDlgSiteSelector::IDC_RENAME);
    editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    CommitLabel(tree, editor, " Epsilon ");
    EXPECT_EQ("North[Alpha Coast[Beta]] Epsilon", Shape(tree));
    dlg.OnOK();
    EXPECT_EQ("Epsilon", dlg.GetSelectedSite());
    EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="Epsilon"/>)"));
}

TEST_F(SiteSelector, ASiteOpenInAnotherInstanceIsNeitherDeletedNorRenamed)
{
    Write("sites.xml", kTree);
    Write("Gamma.xml", "<site/>");
    QLockFile other(Path("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_Gamma.lock"));
    ASSERT_TRUE(other.tryLock(0));
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    EXPECT_FALSE(tree->RenameItem(Find(tree, "Gamma"), "Delta"));
    EXPECT_FALSE(tree->DeleteItem("Gamma", Find(tree, "Gamma")));
    EXPECT_EQ(3, boxes.texts.size());
    EXPECT_EQ("Die Anlage Gamma ist in einem anderen Quorvalent geöffnet.", boxes.texts.last());
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma", Shape(tree));
    EXPECT_TRUE(Exists("Gamma.xml"));

    other.unlock();
    EXPECT_TRUE(tree->DeleteItem("Gamma", Find(tree, "Gamma")));
    EXPECT_FALSE(Exists("Gamma.xml"));
}

// Two selectors open on one list (two programs started at once): each one's save puts in
// only its own changes, so that a site added in one stays listed after the other's save,
// where the other wrote its whole tree and the site dropped off the list.
TEST_F(SiteSelector, ASiteAddedInAnotherSelectorStaysListed)
{
    Write("sites.xml", R"(<sites><site name="Base"/><site name="Gone"/></sites>)");
    CDlgSiteSelector first(nullptr, {});
    CDlgSiteSelector second(nullptr, {});
    const auto addSite = [](CDlgSiteSelector& dlg, const QString& name) {
        dlg.GetTree()->setCurrentItem(Find(dlg.GetTree(), "Base"));
        Click(dlg, CDlgSiteSelector::IDC_NEW_SITE);
        ASSERT_TRUE(dlg.GetTree()->RenameItem(dlg.GetTree()->currentItem(), name));
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    };
    addSite(first, "SiteA");
    EXPECT_TRUE(second.GetTree()->DeleteItem("Gone", Find(second.GetTree(), "Gone")));
    addSite(second, "SiteB");
    EXPECT_EQ(second.GetSelectedSite(), "SiteB");
    CDlgSiteSelector again(nullptr, {});
    EXPECT_EQ(Shape(again.GetTree()), "Base SiteB SiteA");
}

// A site that another program renamed or removed since this selector read the list is not
// opened: its file would make a new site that no list offers. The box says so and the
// selector shows the list as it is now.
TEST_F(SiteSelector, ASiteTheOtherProgramRenamedIsNotOpenedUnderItsOldName)
{
    Write("sites.xml", R"(<sites><site name="Base"/><site name="SiteB"/></sites>)");
    CDlgSiteSelector dlg(nullptr, {});
    Write("sites.xml", R"(<sites><site name="Base"/><site name="SiteB2"/></sites>)");
    dlg.GetTree()->setCurrentItem(Find(dlg.GetTree(), "SiteB"));
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.GetSelectedSite().isEmpty());
    EXPECT_EQ(boxes.texts, QStringList{"Die Anlage SiteB steht nicht mehr in der Anlagenliste: Ein anderes Quorvalent hat "
                                       "sie inzwischen umbenannt oder entfernt. Die Liste zeigt jetzt die Anlagen, wie sie "
                                       "gespeichert sind."});
    EXPECT_EQ(Shape(dlg.GetTree()), "Base SiteB2");
    dlg.GetTree()->setCurrentItem(Find(dlg.GetTree(), "SiteB2"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedSite(), "SiteB2");
}

// A rename or move of a site that another program renamed or moved since this selector read
// the list is refused and named: the list keeps what the other program made of the site, the
// site keeps its name and its file, and the selector shows the list as the file holds it. The
// rename went in as a new site: the list held both names, with no file for this one's, which
// then opened as an empty site.
TEST_F(SiteSelector, ARenameOrMoveOfASiteTheOtherProgramRenamedOrMovedIsRefusedAndNamed)
{
    const QString refused = "Ein anderes Quorvalent hat inzwischen umbenannt, verschoben oder entfernt: S. Diese "
                            "Änderungen wurden nicht gespeichert; die Liste zeigt die Anlagen und Ordner jetzt, wie "
                            "die Datei sie enthält.";
    const struct
    {
        const char* what;
        const char* otherList; // the list as the other program's save left it
        bool otherRenamed;     // and its rename moved the site's file to X.xml
        bool rename;           // this selector renames S to Y; else it moves S into F
        const char* shown;     // the list as the file holds it then, and as this selector shows it
    } cases[] = {
        {"a rename against a rename", R"(<sites><site name="Base"/><site name="X"/><folder name="F"/></sites>)", true,
         true, "Base X F[]"},
        {"a rename against a move", R"(<sites><site name="Base"/><folder name="F"><site name="S"/></folder></sites>)",
         false, true, "Base F[S]"},
        {"a move against a rename", R"(<sites><site name="Base"/><site name="X"/><folder name="F"/></sites>)", true,
         false, "Base X F[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.texts.clear();
        Write("sites.xml", R"(<sites><site name="Base"/><site name="S"/><folder name="F"/></sites>)");
        Write("S.xml", "<site client=\"s\"/>");
        QFile::remove(Path("X.xml"));
        CDlgSiteSelector dlg(nullptr, {});
        CSiteTree* tree = dlg.GetTree();
        Write("sites.xml", c.otherList);
        if (c.otherRenamed) {
            ASSERT_TRUE(QFile::rename(Path("S.xml"), Path("X.xml")));
        }
        if (c.rename) {
            EXPECT_FALSE(tree->RenameItem(Find(tree, "S"), "Y"));
            EXPECT_EQ(boxes.texts, QStringList{refused + "\n\nDie Anlage behält ihren Namen S."});
        } else {
            ASSERT_TRUE(tree->MoveItem(Find(tree, "S"), Find(tree, "F"), false));
            tree->setCurrentItem(Find(tree, "Base"));
            dlg.OnOK();
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(boxes.texts, QStringList{refused});
        }
        QCoreApplication::processEvents();
        const CDlgSiteSelector again(nullptr, {});
        EXPECT_EQ(Shape(again.GetTree()), c.shown);
        EXPECT_FALSE(Exists("Y.xml"));
        EXPECT_EQ(Read(c.otherRenamed ? "X.xml" : "S.xml"), "<site client=\"s\"/>");
        EXPECT_EQ(Shape(tree), c.shown);
        EXPECT_FALSE(tree->IsChanged());
    }
}

// Site names are compared without case when a site is made or renamed: on a file system
// without case (FAT, exFAT) "Alpha" and "ALPHA" name one site file, and removing one site
// deleted the other's meters. A site of the list without a file yet counts, as does one the
// other program listed meanwhile; removing a site keeps the file that another listed site
// names through another case.
TEST_F(SiteSelector, SiteNamesAreComparedWithoutCaseWhenASiteIsMadeOrRenamed)
{
    Write("sites.xml", R"(<sites><site name="Alpha"/><site name="Gamma"/></sites>)");
    Write("Gamma.xml", "<site/>");
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    Write("sites.xml", R"(<sites><site name="Alpha"/><site name="Gamma"/><site name="Delta"/></sites>)");
    tree->setCurrentItem(Find(tree, "Gamma"));
    Click(dlg, CDlgSiteSelector::IDC_NEW_SITE);
    QTreeWidgetItem* made = tree->currentItem();
    for (const char* name : {"ALPHA", "gamma", "DELTA"})
        EXPECT_FALSE(tree->RenameItem(made, name)) << name;
    EXPECT_EQ(boxes.texts, (QStringList{"Anlage ALPHA schon vorhanden", "Anlage gamma schon vorhanden",
                                        "Anlage DELTA schon vorhanden"}));
    EXPECT_TRUE(tree->RenameItem(made, "Epsilon"));
    EXPECT_FALSE(Exists("gamma.xml"));

    // Two spellings of one file, as a file system without case keeps them (from before).
    Write("sites.xml", R"(<sites><site name="Beta"/><site name="BETA"/></sites>)");
    Write("Beta.xml", "<site client=\"meters\"/>");
    ASSERT_EQ(link(QFile::encodeName(Path("Beta.xml")).constData(), QFile::encodeName(Path("BETA.xml")).constData()), 0);
    CDlgSiteSelector both(nullptr, {});
    EXPECT_TRUE(both.GetTree()->DeleteItem("BETA", Find(both.GetTree(), "BETA")));
    EXPECT_EQ(Read("BETA.xml"), "<site client=\"meters\"/>");
    EXPECT_EQ(Read("Beta.xml"), "<site client=\"meters\"/>");
}

// A list that cannot be saved on a full disk is said so, naming "sites.xml" and why; OK keeps
// the selector open, and a site's rename, which moves its file at once, is not made. The
// save failed without a word, and the renamed site's file was offered nowhere.
TEST_F(SiteSelector, AListThatCannotBeSavedOnAFullDiskIsSaidSoAndARenameIsNotMade)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    const auto write = [&disk](const QString& name, const QByteArray& bytes) {
        QFile file(disk.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("sites.xml", kTree);
    write("Gamma.xml", "<site/>");
    const QString list = disk.Path("sites.xml");
    CDlgSiteSelector dlg(nullptr, "Gamma");
    CSiteTree* tree = dlg.GetTree();
    disk.Fill();
    EXPECT_FALSE(tree->RenameItem(Find(tree, "Gamma"), "Delta"));
    EXPECT_EQ(boxes.texts, QStringList{FullDiskSaveMessage(list) + "\n\nDie Anlage behält ihren Namen Gamma."});
    EXPECT_TRUE(QFile::exists(disk.Path("Gamma.xml")));
    EXPECT_FALSE(QFile::exists(disk.Path("Delta.xml")));
    EXPECT_EQ(Shape(tree), "North[Alpha Coast[Beta]] Gamma");

    boxes.texts.clear();
    tree->setCurrentItem(Find(tree, "Gamma"));
    Click(dlg, CDlgSiteSelector::IDC_NEW_FOLDER);
    tree->setCurrentItem(Find(tree, "Gamma"));
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts, QStringList{FullDiskSaveMessage(list)});
    disk.Free();
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kTree));
    file.close();
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(R"(<folder name="neuer Ordner 1"/>)"));
}

// The site list's lock with what is no lock file at its name, or beside a lock of a killed
// save where Qt's QLockFile would take such a lock over ("<lock>.rmlock"): naming a site and
// OK answer at once. At the lock's name they say which lock keeps the list from being saved
// and why, and change nothing; beside a gone owner's lock they take the lock over and save the
// list, and nothing beside the lock is opened.
TEST_F(SiteSelector, AListWhoseLockIsNoLockFileOrAGoneOwnersAnswersAtOnce)
{
    const QString list = Path("sites.xml");
    const QString lockPath = Path("sites.xml.shared.lock");
    for (const eLockSpot spot : kLockSpots) {
        for (const eNotAFile kind : kNotALock) {
            SCOPED_TRACE(LockCaseName(spot, kind));
            const bool refused = spot == eLockSpot::OwnName;
            Write("sites.xml", kTree);
            Write("Gamma.xml", "<site/>");
            QFile::remove(Path("Delta.xml"));
            const QString made = MakeLockCase(spot, kind, lockPath);
            ASSERT_FALSE(made.isEmpty());
            const QString reason = kind == eNotAFile::Folder ? FileErrorText(EISDIR) : LoadLangString(IDS_NOT_A_REGULAR_FILE);
            const QString failed = SaveFailedMessage(list, Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, reason));
            boxes.texts.clear();
            ReadWithin(NotAFileName(kind), 1000, false, kind == eNotAFile::Fifo ? made : QString(), [&] {
                CDlgSiteSelector dlg(nullptr, "Gamma");
                CSiteTree* tree = dlg.GetTree();
                EXPECT_EQ(tree->RenameItem(Find(tree, "Gamma"), "Delta"), !refused);
                if (refused)
                    Click(dlg, CDlgSiteSelector::IDC_NEW_FOLDER);
                tree->setCurrentItem(Find(tree, refused ? "Gamma" : "Delta"));
                dlg.OnOK();
                EXPECT_EQ(dlg.result() == QDialog::Accepted, !refused);
            });
            if (refused) {
                EXPECT_EQ(boxes.texts,
                          (QStringList{failed + "\n\n" + Sprintf(LoadLangString(IDS_SITE_KEEPS_NAME), "Gamma"), failed}));
                EXPECT_TRUE(Exists("Gamma.xml"));
                EXPECT_FALSE(Exists("Delta.xml"));
                EXPECT_EQ(Read("sites.xml"), QByteArray(kTree));
            } else {
                EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
                EXPECT_TRUE(Exists("Delta.xml"));
                EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="Delta"/>)")) << Read("sites.xml").constData();
                EXPECT_FALSE(Exists("sites.xml.shared.lock"));
            }
            // What was there is there still.
            ASSERT_TRUE(QFile::remove(made) || QDir().rmdir(made));
        }
    }
}

TEST_F(SiteSelector, CancelWritesNothingAndOkNeedsASite)
{
    Write("sites.xml", kTree);
    {
        CDlgSiteSelector dlg(nullptr, {});
        dlg.GetTree()->setCurrentItem(Find(dlg.GetTree(), "North"));
        dlg.OnOK();
        EXPECT_NE(QDialog::Accepted, dlg.result());
        dlg.reject();
        EXPECT_EQ(QByteArray(kTree), Read("sites.xml"));
    }
    CDlgSiteSelector dlg(nullptr, {});
    Click(dlg, CDlgSiteSelector::IDC_NEW_FOLDER);
    Click(dlg, IDCANCEL);
    EXPECT_EQ(QDialog::Rejected, dlg.result());
    EXPECT_EQ(QByteArray(kTree), Read("sites.xml"));
    // With OK the change goes in.
    CDlgSiteSelector again(nullptr, {});
    Click(again, CDlgSiteSelector::IDC_NEW_FOLDER);
    again.GetTree()->setCurrentItem(Find(again.GetTree(), "Gamma"));
    again.OnOK();
    EXPECT_EQ(QDialog::Accepted, again.result());
    CDlgSiteSelector third(nullptr, {});
    EXPECT_EQ("North[Alpha Coast[Beta]] Gamma neuer Ordner 1[]", Shape(third.GetTree()));
}

// Remove takes the site file and its meters' own files to the desktop's trash, naming them in
// its question, and the list follows at once; restored from the trash, a new site of the name
// takes them back, every file as it was.
TEST_F(SiteSelector, ARemovedSiteGoesToTheTrashWholeAndComesBack)
{
    Write("sites.xml", kTree);
    Write("Gamma.xml", "<site><usms><usm><name>Q</name><messwerknr>4711</messwerknr></usm>"
                       "<usm><name>Shared</name><messwerknr>4711</messwerknr></usm></usms></site>");
    Write("Alpha.xml", "<site><usms><usm><name>Shared</name><messwerknr>4711</messwerknr></usm></usms></site>");
    const QByteArray ref = "Quorvalent Reference File Ver2.0\r\nMesswerkNr 4711\r\n";
    Write("Q.ref.csv", ref);
    Write("Q.par.cfg", "parameters");
    Write("Q_isp.xml", "<isp messwerknr=\"4711\"/>");
    Write("Q.ref.csv.1111", "Quorvalent Reference File Ver2.0\r\nMesswerkNr 1111\r\n");
    Write("Shared.ref.csv", ref);
    const QStringList taken{"Gamma.xml", "Q.ref.csv", "Q.par.cfg", "Q_isp.xml"};
    QMap<QString, QByteArray> before;
    for (const QString& name : taken)
        before[name] = Read(name);

    QByteArray listAfter;
    {
        CDlgSiteSelector dlg(nullptr, {});
        dlg.GetTree()->setCurrentItem(Find(dlg.GetTree(), "Gamma"));
        Click(dlg, CDlgSiteSelector::IDC_REMOVE);
        QStringList paths;
        for (const QString& name : taken)
            paths << Path(name);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], "Soll die Anlage Gamma wirklich gelöscht werden?\n\nDiese Dateien kommen in den "
                                  "Papierkorb, aus dem sie sich zurückholen lassen:\n" + paths.join('\n'));
        for (const QString& name : taken)
            EXPECT_FALSE(Exists(name)) << name.toStdString();
        // Another meter's values and the file of a meter another site has stay.
        EXPECT_TRUE(Exists("Q.ref.csv.1111"));
        EXPECT_TRUE(Exists("Shared.ref.csv"));
        listAfter = Read("sites.xml");
        EXPECT_FALSE(listAfter.contains("Gamma"));
        dlg.reject();
    }
    EXPECT_EQ(Read("sites.xml"), listAfter);

    // Restored as a desktop restores: each file back to the place its note names.
    ASSERT_EQ(trash.RestoreAll(), taken.size());
    for (const QString& name : taken)
        EXPECT_EQ(Read(name), before[name]) << name.toStdString();

    boxes.texts.clear();
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    Click(dlg, CDlgSiteSelector::IDC_NEW_SITE);
    EXPECT_TRUE(tree->RenameItem(tree->currentItem(), "Gamma"));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Die Anlagendatei " + Path("Gamma.xml") + " ist da")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(Read("sites.xml").contains("<site name=\"Gamma\"/>"));
    // The site's meters find their files as their own again.
    EXPECT_EQ(SiteRemovalFiles(Path("Gamma.xml"), {Path("Alpha.xml")}),
              (QStringList{Path("Gamma.xml"), Path("Q.ref.csv"), Path("Q.par.cfg"), Path("Q_isp.xml")}));
    for (const QString& name : taken)
        EXPECT_EQ(Read(name), before[name]) << name.toStdString();
}

// The box about a damaged site list comes while the selector is made, before it is on the
// screen: it is placed where the start's other boxes are, not at the screen's edge.
TEST_F(SiteSelector, DamagedSiteListBoxIsPlacedAsTheStartsOtherBoxes)
{
    InstallSparkMessageBox();
    QList<QRect> placed;
    CSparkMessageBox::SetShowHook([&placed](CSparkMessageBox& box) {
        placed << box.frameGeometry();
        box.done(IDOK);
    });
    Write("sites.xml", "<sites><si");
    {
        CDlgSiteSelector dlg(nullptr, {});
        dlg.reject();
    }
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                   DamagedFileMessage(Path("sites.xml"), Path("sites.xml.damaged")));
    CSparkMessageBox::SetShowHook(nullptr);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[0], placed[1]);
}

TEST_F(SiteSelector, DamagedSiteListIsKeptAndCancelWritesNothing)
{
    Write("Suedhafen.xml", "<site/>");
    const QByteArray truncated = QByteArray(kTree).left(120);
    const QByteArray random("\x8f\x01zq\xff<si", 9);
    int copy = 0;
    for (const QByteArray& damaged : {truncated, random, QByteArray("<winconf version=\"1\"/>")}) {
        ++copy;
        Write("sites.xml", damaged);
        boxes.texts.clear();
        CDlgSiteSelector dlg(nullptr, {});
        EXPECT_EQ("neue Anlage 1", Shape(dlg.GetTree()));
        const QString aside = Path(copy == 1 ? QString("sites.xml.damaged") : QString("sites.xml.damaged.%1").arg(copy));
        EXPECT_EQ(boxes.texts, QStringList{"Die Datei " + Path("sites.xml") + " war beschädigt und konnte nicht gelesen "
                                     "werden. Sie wurde unverändert als " + aside + " aufbewahrt."});
        dlg.reject();
        EXPECT_FALSE(Exists("sites.xml"));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
    }
    EXPECT_TRUE(Exists("Suedhafen.xml"));
}

// A site list that is there but cannot be read at all may well be whole: the box names the
// true reason, the list is not kept aside as damaged, and a save that would write over it
// fails with that reason. Pipes stand in for devices.
TEST_F(SiteSelector, ASiteListThatOnlyCannotBeReadIsToldWhyAndNeitherKeptAsideNorWrittenOver)
{
    const QString path = Path("sites.xml");
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        const QString made = MakeUnreadFile(c, path, Path("device"), kTree);
        ASSERT_FALSE(made.isEmpty());
        const QString reason = c.kind == eNotAFile::Fifo ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(EACCES);
        boxes.texts.clear();
        ReadWithin(c, 1000, made, [&] {
            CDlgSiteSelector dlg(nullptr, {});
            EXPECT_EQ("neue Anlage 1", Shape(dlg.GetTree()));
            EXPECT_FALSE(dlg.SaveSitesXml());
            dlg.reject();
        });
        const sReadRefusal refusal{EReadRefusal::Unreadable, reason, 0, 0, 0};
        EXPECT_EQ(boxes.texts, (QStringList{UnreadFileMessage(path, refusal), SaveFailedMessage(path, reason)}));
        EXPECT_FALSE(Exists("sites.xml.damaged"));
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, kTree));
    }
}

// A site list far beyond any is refused before it is read, with its size and the limit,
// and kept aside as a damaged one: a million sites once held the start for 11 s and 1.1 GB.
// A list of more sites than any holds is refused before the parser builds them; the most
// it may hold load.
TEST_F(SiteSelector, ASiteListBeyondItsLimitsIsRefusedBeforeItIsRead)
{
    const auto sites = [](int count) {
        return "<sites>" + QByteArray("<site name=\"S\"/>").repeated(count) + "</sites>";
    };
    const QString kept = " war beschädigt und konnte nicht gelesen werden. Sie wurde unverändert als "
                         + Path("sites.xml.damaged") + " aufbewahrt.";
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"a million sites", sites(1'000'000), ""},
        {"one site more than the most", sites(SITE_LIST_XML_LIMITS.maxNodes / 2),
         "Fehler beim Lesen von:\n" + Path("sites.xml") + "\nZeile: 1\nDie Datei enthält mehr als 40000 Elemente und "
         "Attribute; so viele schreibt das Programm in keine Datei dieser Art."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("sites.xml", c.bytes);
        QFile::remove(Path("sites.xml.damaged"));
        boxes.texts.clear();
        QElapsedTimer timer;
        timer.start();
        CDlgSiteSelector dlg(nullptr, {});
        EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
        EXPECT_EQ("neue Anlage 1", Shape(dlg.GetTree()));
        const QString reason = c.reason.isEmpty()
                                   ? FileTooLargeMessage(Path("sites.xml"), c.bytes.size(), SITE_LIST_XML_LIMITS.maxBytes)
                                   : c.reason;
        EXPECT_EQ(boxes.texts, QStringList{reason + "\n\nDie Datei " + Path("sites.xml") + kept});
        EXPECT_EQ(QFileInfo(Path("sites.xml.damaged")).size(), c.bytes.size());
        dlg.reject();
    }
    // The root and each site with its name.
    const int most = (SITE_LIST_XML_LIMITS.maxNodes - 1) / 2;
    Write("sites.xml", sites(most));
    boxes.texts.clear();
    CDlgSiteSelector dlg(nullptr, {});
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(dlg.GetTree()->topLevelItemCount(), most);
    dlg.reject();
}

TEST_F(SiteSelector, FirstStartWithoutChangesWritesNoListUntilASiteIsChosen)
{
    {
        CDlgSiteSelector dlg(nullptr, {});
        dlg.reject();
    }
    EXPECT_FALSE(Exists("sites.xml"));
    CDlgSiteSelector dlg(nullptr, {});
    dlg.OnOK();
    EXPECT_TRUE(Read("sites.xml").contains(R"(<site name="neue Anlage 1"/>)"));
}

TEST_F(SiteSelector, SitesWithoutANameAreLeftOut)
{
    theApp.SetSiteName("Nord");
    Write("Nord.xml", "<site/>");
    Write(".xml", "<site/>");
    Write("sites.xml", R"(<sites><site name=""/><folder name="F"><site name="  "/></folder><site name="Nord"/></sites>)");
    CDlgSiteSelector dlg(nullptr, {});
    CSiteTree* tree = dlg.GetTree();
    EXPECT_EQ("F[] Nord", Shape(tree));
    EXPECT_TRUE(tree->RemoveFolder(Find(tree, "F")));
    EXPECT_TRUE(Exists("Nord.xml"));
    EXPECT_TRUE(Exists(".xml"));
    theApp.SetSiteName({});
}

TEST_F(SiteSelector, TheOfferedFirstSiteIsNamedByTypingAndTheLogoLeavesRoomForTheControls)
{
    CDlgSiteSelector dlg(nullptr, {});
    dlg.show();
    CSiteTree* tree = dlg.GetTree();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->IsEditing(); }, 10000));
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Suedhafen");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([tree] { return !tree->IsEditing(); }, 10000));
    EXPECT_EQ("Suedhafen", Shape(tree));

    const QRect logo(QPoint(0, 0), GetPngSize(IDP_SITE_SELECTOR));
    ASSERT_FALSE(logo.isEmpty());
    // The controls lie in the dialog's scrolled content.
    for (QWidget* control : dlg.Content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            const QRect place(control->mapTo(&dlg, QPoint(0, 0)), control->size());
            EXPECT_FALSE(place.intersects(logo)) << control->metaObject()->className();
        }
    }
    QDir gallery(QStringLiteral(QV_GALLERY_DIR));
    gallery.mkpath(QStringLiteral("."));
    EXPECT_TRUE(dlg.grab().save(gallery.filePath(QStringLiteral("site-selector.png"))));
    dlg.OnOK();
    EXPECT_EQ("Suedhafen", dlg.GetSelectedSite());
}

} // namespace
