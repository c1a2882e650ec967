// The meter settings dialog: the list with its new row, pages applied when the user leaves
// them, Delete, the moves, Rename, Export and Import, and what the level allows.
#include "UsmSettingsTestSupport.h"
#include "core/meter/usm/RefValues.h"
#include "core/platform/AppEvent.h"
#include "core/meter/values/UsmValueStore.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/config/usmsettings/DlgUsmSettingsAdvanced.h"
#include "gui/config/usmsettings/DlgUsmSettingsLimits.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/NotAFile.h"
#include "support/TestLanguages.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

namespace {

// Drives the settings dialog as a user would, through its rows, tabs, edits and buttons, and
// compares three things: what the dialog shows, the meters theApp holds and the bytes of the site
// file. Message boxes are answered from m_boxes.answers and their texts collect in m_boxes.texts,
// while onModal plays the user in a modal dialog. Both must be set before the step that opens the
// box or dialog. The site is shared by the dialogs of a test, so a change made through one is seen
// by the next.
class DlgUsmSettingsTest : public UsmSettingsTest
{
protected:
    // Switches through the tab strip, which makes the dialog check and apply the page being left.
    // A refused page stays current, so tests read GetCurSel afterwards instead of assuming the
    // move.
    static void LeaveTab(CDlgUsmSettings& dialog, int tab) { dialog.Tab()->TabStrip()->setCurrentIndex(tab); }

    // Answers the file dialog with a path (as after the user confirmed an overwrite).
    void ChooseFile(const QString& path)
    {
        // The path is captured by value because the lambda runs after ChooseFile has returned. The
        // cast is unchecked, so no modal dialog other than a file dialog may open while this
        // handler is set.
        onModal = [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    static QByteArray Bytes(const QString& path)
    {
        // A file that cannot be opened reads as empty, so a missing file fails the comparison or
        // the search for a tag.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// With no meter on the site the dialog still has one row. That row has no meter behind it, so
// RowMeter gives null until OK has created one.
TEST_F(DlgUsmSettingsTest, ANewSiteStartsOnANewRowThatOkMakesAMeter)
{
    auto dialog = Open();
    EXPECT_EQ(Rows(*dialog), QStringList{"neuer USM 1"});
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);
    EXPECT_EQ(dialog->RowMeter(0), nullptr);
    EXPECT_EQ(dialog->GetShownName(), "neuer USM 1");
    EXPECT_EQ(dialog->windowTitle(), "USM Einstellungen : Modbus");
    EnterTcp(*dialog, "127.0.0.1", "1502");
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    ASSERT_EQ(MeterNames(), QStringList{"neuer USM 1"});
    EXPECT_EQ(dialog->RowMeter(0), theApp.GetMeters()[0]);
    EXPECT_EQ(theApp.GetMeters()[0]->GetSettings().tcpPort, 1502);
    // The test never saves the site itself, so the name can be in the file only because accepting
    // the dialog wrote it.
    EXPECT_TRUE(Bytes(theApp.GetSiteFilePath()).contains("<name>neuer USM 1</name>"));
}

TEST_F(DlgUsmSettingsTest, ADiscardedNewRowGoesAndWithTheOnlyRowTheDialog)
{
    {
        // No to the question: the user stays to correct the entry.
        auto dialog = Open();
        // The new row's address is still empty, so OK raises the question. No leaves row and
        // dialog as they are; the same OK answered with Yes drops the row, and with no row left
        // the dialog closes.
        m_boxes.answers = {IDNO};
        dialog->accept();
        EXPECT_EQ(m_boxes.texts, QStringList{"ungültige IP-Adresse\n\nÄnderungen verwerfen?"});
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(Rows(*dialog), QStringList{"neuer USM 1"});
        m_boxes.answers = {IDYES};
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(theApp.GetMeters().empty());
    }
    // Beside a meter the discarded row goes and the click moves on.
    Add("Meter A", 1);
    auto dialog = Open();
    dialog->OnAdd();
    EXPECT_EQ(Rows(*dialog), (QStringList{"Meter A", "neuer USM 1"}));
    EXPECT_EQ(dialog->List()->GetCurSel(), 1);
    m_boxes.answers = {IDYES};
    // The click on row 0 first has to leave the new row, whose empty address is refused. Yes
    // removes that row, and only then does the selection reach Meter A.
    ClickRow(*dialog, 0);
    EXPECT_EQ(Rows(*dialog), QStringList{"Meter A"});
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);
    EXPECT_EQ(dialog->GetShownName(), "Meter A");
    EXPECT_EQ(MeterNames(), QStringList{"Meter A"});
}

TEST_F(DlgUsmSettingsTest, AddNamesTheRowAfterTheLargestNumberAndKeepsTheShownSettings)
{
    // The one numbered name on the site is 3, so the new row must be called 4. Counting the rows
    // or filling the first gap would give another number.
    sUsmSettings limits = Tcp(3);
    // Serves as a marker: if the new row's record has it too, the settings were taken over from
    // the meter shown before.
    limits.limits.snrUsed = true;
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), limits, "neuer USM 3", 0, 0, false);
    Add("Meter A", 4);
    auto dialog = Open();
    // Leaves the Modbus page first, so that the checks below prove that Add comes back to it.
    LeaveTab(*dialog, 1);
    dialog->OnAdd();
    EXPECT_EQ(Rows(*dialog).last(), "neuer USM 4");
    EXPECT_EQ(dialog->Tab()->GetCurSel(), 0);
    EXPECT_EQ(dialog->windowTitle(), "USM Einstellungen : Modbus");
    // Address and port are cleared; the rest is what was shown last.
    EXPECT_EQ(dialog->WorkingRecord().ipAddress, "");
    EXPECT_TRUE(dialog->WorkingRecord().limits.snrUsed);
    EXPECT_EQ(dialog->Tab()->ModbusPage()->GetHint(), "bitte wählen Sie eine IP-Adresse");
}

TEST_F(DlgUsmSettingsTest, LeavingAPageChecksAndAppliesIt)
{
    CUSM* meter = Add("Meter A", 5);
    Add("Meter B", 6);
    auto dialog = Open(meter);
    QLineEdit* timeout = ModbusEdit(*dialog, CDlgUsmSettingsModbus::IDC_TIMEOUT);
    QLineEdit* address = ModbusEdit(*dialog, CDlgUsmSettingsModbus::IDC_ADDRESS);

    // A change: No keeps the meter and shows its value again.
    timeout->setText("200");
    // One answer for one question. No still lets the tab change, but the edit goes from 200 back
    // to the meter's 50, unlike the refused entry further down, where No keeps the user on the
    // page.
    m_boxes.answers = {IDNO};
    LeaveTab(*dialog, 1);
    EXPECT_EQ(m_boxes.texts.last(), "Änderungen speichern?");
    EXPECT_EQ(dialog->Tab()->GetCurSel(), 1);
    EXPECT_EQ(timeout->text(), "50");
    EXPECT_EQ(meter->GetSettings().charTimeout, 50);

    // Yes updates the meter at once and writes the site file.
    LeaveTab(*dialog, 0);
    timeout->setText("200");
    m_boxes.answers = {IDYES};
    LeaveTab(*dialog, 2);
    EXPECT_EQ(meter->GetSettings().charTimeout, 200);
    EXPECT_TRUE(Bytes(theApp.GetSiteFilePath()).contains("<mbtimeout>200</mbtimeout>"));

    // A refused entry: No stays on the page and row with the user's text.
    LeaveTab(*dialog, 0);
    address->setText("0");
    // Two answers, because two attempts to leave follow: one by the tab and one by the row. Both
    // are refused for the same entry and both must leave the typed 0 in place.
    m_boxes.answers = {IDNO, IDNO};
    LeaveTab(*dialog, 1);
    EXPECT_EQ(m_boxes.texts.last(), "Modbusadresse unzulässig\n\nÄnderungen verwerfen?");
    EXPECT_EQ(dialog->Tab()->GetCurSel(), 0);
    ClickRow(*dialog, 1);
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);
    EXPECT_EQ(address->text(), "0");
    // Yes discards it, and the row changes.
    m_boxes.answers = {IDYES};
    ClickRow(*dialog, 1);
    EXPECT_EQ(dialog->List()->GetCurSel(), 1);
    EXPECT_EQ(dialog->GetShownName(), "Meter B");
    // The address is kept in unit, and the discarded 0 never reached it.
    EXPECT_EQ(meter->GetSettings().unit, 1);

    // OK applies without asking; Cancel drops only the shown page.
    timeout->setText("300");
    dialog->OnApply();
    EXPECT_EQ(theApp.GetMeters()[1]->GetSettings().charTimeout, 300);
    timeout->setText("400");
    dialog->reject();
    EXPECT_EQ(theApp.GetMeters()[1]->GetSettings().charTimeout, 300);
}

// Two windows' dialogs on one meter: the first changes the IP address and applies; the
// second, opened before, applies a change of its own onto the meter as it stands then, and
// never writes the first one's address back. A change of the same field is refused.
TEST_F(DlgUsmSettingsTest, AnApplyWritesOnlyWhatItsPageChangedOntoTheMeterAsItStands)
{
    // One pass of the loop: edit makes the change in the second dialog on page tab, check looks at
    // the meter afterwards, and refused marks a case in which nothing may be written.
    struct sCase
    {
        const char* why;
        int tab;
        std::function<void(CDlgUsmSettings&)> edit;
        std::function<void(const sUsmSettings&)> check;
        bool refused = false;
    };
    const sCase cases[] = {
        {"another field of the same page", CUsmSettingsTab::PAGE_MODBUS,
         [](CDlgUsmSettings& d) { ModbusEdit(d, CDlgUsmSettingsModbus::IDC_TIMEOUT)->setText("200"); },
         [](const sUsmSettings& s) { EXPECT_EQ(s.charTimeout, 200); }},
        {"the advanced page's box", CUsmSettingsTab::PAGE_ADVANCED,
         [](CDlgUsmSettings& d) { d.Tab()->AdvancedPage()->IgnoreBox()->click(); },
         [](const sUsmSettings& s) { EXPECT_TRUE(s.ignoreSerialNumber); }},
        {"a limit", CUsmSettingsTab::PAGE_LIMITS,
         [](CDlgUsmSettings& d) {
             // Row 3 of the limits is the SNR: its box has index 3, its edits 6 for the warning
             // and 7 for the alarm. The text uses the German decimal comma, so 22,5 must arrive as
             // 22.5.
             d.Tab()->LimitsPage()->UsedBox(3)->click();
             d.Tab()->LimitsPage()->Edit(6)->setText("22,5");
         },
         [](const sUsmSettings& s) {
             EXPECT_TRUE(s.limits.snrUsed);
             EXPECT_EQ(s.limits.snrMinWarning, 22.5);
         }},
        {"nothing changed", CUsmSettingsTab::PAGE_MODBUS, [](CDlgUsmSettings&) {},
         [](const sUsmSettings& s) { EXPECT_EQ(s.charTimeout, sUsmSettings::DEFAULT_CHAR_TIMEOUT); }},
        {"the same address, changed to another", CUsmSettingsTab::PAGE_MODBUS,
         [](CDlgUsmSettings& d) { ModbusEdit(d, CDlgUsmSettingsModbus::IDC_IP_ADDRESS)->setText("127.0.0.3"); },
         [](const sUsmSettings&) {}, true},
    };
    CUSM* meter = Add("Meter A", 5);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        theApp.UpdateUsm(ExpertPass<EAct::MeterLimits>(), meter, Tcp(5));
        auto first = Open(meter);
        // Has to open before the first dialog applies, so that it holds the settings from before
        // the change.
        auto second = Open(meter);
        ModbusEdit(*first, CDlgUsmSettingsModbus::IDC_IP_ADDRESS)->setText("127.0.0.2");
        first->OnApply();
        ASSERT_EQ(meter->GetSettings().ipAddress, "127.0.0.2");

        LeaveTab(*second, c.tab);
        c.edit(*second);
        // From here on the list holds just the boxes that the second dialog's OK brings up.
        m_boxes.texts.clear();
        second->accept();
        const sUsmSettings now = meter->GetSettings();
        EXPECT_EQ(now.ipAddress, "127.0.0.2");
        // Neither dialog touched the port, so it must come through both writes.
        EXPECT_EQ(now.tcpPort, 5);
        c.check(now);
        if (c.refused) {
            // Nothing written, the dialog open, and its page shows what stands now.
            EXPECT_EQ(m_boxes.texts, QStringList{"Die Einstellungen des USM „Meter A“ wurden inzwischen in einem "
                                                 "anderen Fenster geändert, auch ein Wert, den Sie hier geändert "
                                                 "haben. Nichts wurde gespeichert; die Seiten zeigen jetzt die "
                                                 "Einstellungen, wie sie stehen. Bitte geben Sie Ihre Änderung "
                                                 "noch einmal ein."});
            EXPECT_EQ(second->result(), 0);
            EXPECT_EQ(ModbusEdit(*second, CDlgUsmSettingsModbus::IDC_IP_ADDRESS)->text(), "127.0.0.2");
        } else {
            EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
            EXPECT_EQ(second->result(), QDialog::Accepted);
        }
        // Closes both before the next pass resets the meter; after a refusal the second one is
        // still open.
        first->reject();
        second->reject();
    }
}

// The page's questions carry the marks of their language: Spanish opens them with its own.
TEST_F(DlgUsmSettingsTest, SpanishQuestionsOpenWithTheirMark)
{
    CUSM* meter = Add("Meter A", 5);
    // Selected before the dialog is created, so that its texts are built in Spanish.
    SelectTestLanguage(LANG_ES);
    auto dialog = Open(meter);
    ModbusEdit(*dialog, CDlgUsmSettingsModbus::IDC_TIMEOUT)->setText("200");
    m_boxes.answers = {IDNO};
    LeaveTab(*dialog, 1);
    // Calling last on an empty list is not allowed, so the test has to stop here if no question
    // came.
    ASSERT_FALSE(m_boxes.texts.isEmpty());
    EXPECT_EQ(m_boxes.texts.last(), QString::fromUtf8("¿Guardar los cambios?"));
    // The No above dropped the change but let the tab move on, so the test must return to the
    // Modbus page before it enters the bad address.
    LeaveTab(*dialog, 0);
    ModbusEdit(*dialog, CDlgUsmSettingsModbus::IDC_ADDRESS)->setText("0");
    m_boxes.answers = {IDNO};
    LeaveTab(*dialog, 1);
    EXPECT_TRUE(m_boxes.texts.last().endsWith(QString::fromUtf8("\n\n¿Descartar los cambios?")))
        << m_boxes.texts.last().toStdString();
    dialog->reject();
    // The language outlives the dialog, and the other tests here compare German texts.
    SelectTestLanguage(LANG_DE);
}

TEST_F(DlgUsmSettingsTest, LimitsFollowTheLevelAndReachTheMeter)
{
    CUSM* meter = Add("Meter A", 7);
    {
        auto dialog = Open();
        CDlgUsmSettingsLimits* page = dialog->Tab()->LimitsPage();
        ASSERT_TRUE(page->IsEditable());
        LeaveTab(*dialog, 1);
        page->UsedBox(3)->click();
        page->Edit(6)->setText("22,5"); // SNR warning
        EXPECT_TRUE(page->Edit(6)->isEnabled());
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(meter->GetLimits().snrUsed);
        EXPECT_EQ(meter->GetLimits().snrMinWarning, 22.5);
    }
    {
        // A value that is no number is named with its row and column.
        auto dialog = Open();
        // Edit 7 is the alarm column of the SNR row, which is why the message names min SNR and
        // Alarm. A number written as a word must be refused, not read as 0.
        LeaveTab(*dialog, 1);
        dialog->Tab()->LimitsPage()->Edit(7)->setText("zwanzig");
        m_boxes.answers = {IDNO};
        dialog->accept();
        EXPECT_EQ(m_boxes.texts.last(), "ungültiger Wert\n(min SNR, Alarm)\n\nÄnderungen verwerfen?");
        EXPECT_EQ(dialog->result(), 0);
    }
    // Below Configurator nothing changes the list or the limits.
    theApp.SetUser(USER_LEVEL_OPERATOR, {});
    auto dialog = Open();
    for (int id : {CDlgUsmSettings::IDC_ADD, CDlgUsmSettings::IDC_DELETE, CDlgUsmSettings::IDC_RENAME,
                   CDlgUsmSettings::IDC_IMPORT, CDlgUsmSettings::IDC_TOP, CDlgUsmSettings::IDC_END})
        EXPECT_FALSE(dialog->Button(id)->isEnabled()) << id;
    // Export stays available because it changes neither the list nor a meter.
    EXPECT_TRUE(dialog->Button(CDlgUsmSettings::IDC_EXPORT)->isEnabled());
    CDlgUsmSettingsLimits* page = dialog->Tab()->LimitsPage();
    EXPECT_FALSE(page->IsEditable());
    EXPECT_TRUE(page->Edit(6)->isReadOnly());
    EXPECT_FALSE(page->UsedBox(3)->isEnabled());
}

TEST_F(DlgUsmSettingsTest, DeleteAsksOtherWindowsThenTheUserAndSelectsTheRowBefore)
{
    for (int i = 0; i < 3; ++i)
        Add(QStringLiteral("Meter %1").arg(QChar(u'A' + i)), 10 + i);
    auto dialog = Open();
    m_boxes.answers = {IDNO};
    dialog->OnDelete();
    EXPECT_EQ(m_boxes.texts.last(), "Soll der USM Meter A wirklich gelöscht werden?");
    EXPECT_EQ(MeterNames().size(), 3);

    // A window that holds the meter keeps it, and nobody is asked.
    struct sHolder : QWidget
    {
        bool event(QEvent* e) override
        {
            if (CAppEvent::MessageOf(e) == WM_APP_QUERY_REMOVE_METER)
                *reinterpret_cast<bool*>(static_cast<CAppEvent*>(e)->lParam()) = false;
            return QWidget::event(e);
        }
    } keeper;
    theApp.AddToolWindow(&keeper);
    m_boxes.texts.clear();
    dialog->OnDelete();
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    // Takes the veto away for the deletion that follows, and must happen while keeper still
    // exists, because the application was given its address.
    theApp.RemoveToolWindow(&keeper);

    // Row 0 has no row before it, so the selection stays at 0 and shows Meter B. Deleting row 1
    // afterwards moves it up to row 0.
    m_boxes.answers = {IDYES};
    dialog->OnDelete();
    EXPECT_EQ(MeterNames(), (QStringList{"Meter B", "Meter C"}));
    EXPECT_EQ(Rows(*dialog), MeterNames());
    EXPECT_EQ(dialog->GetShownName(), "Meter B");
    ClickRow(*dialog, 1);
    m_boxes.answers = {IDYES};
    dialog->OnDelete();
    EXPECT_EQ(MeterNames(), QStringList{"Meter B"});
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);
    // The site keeps its last meter.
    EXPECT_FALSE(dialog->Button(CDlgUsmSettings::IDC_DELETE)->isEnabled());
}

TEST_F(DlgUsmSettingsTest, MovesFollowTheSiteAndNeverMoveTheNewRow)
{
    for (int i = 0; i < 3; ++i)
        Add(QStringLiteral("Meter %1").arg(QChar(u'A' + i)), 20 + i);
    auto dialog = Open();
    // Meter A goes from row 0 to row 2 and the selection goes with it. The next steps act on that
    // selection: up swaps it with Meter C, and to the top restores A, B, C.
    dialog->OnMoveToEnd();
    EXPECT_EQ(MeterNames(), (QStringList{"Meter B", "Meter C", "Meter A"}));
    EXPECT_EQ(Rows(*dialog), MeterNames());
    EXPECT_EQ(dialog->List()->GetCurSel(), 2);
    dialog->OnMoveUp();
    EXPECT_EQ(MeterNames(), (QStringList{"Meter B", "Meter A", "Meter C"}));
    dialog->OnMoveToTop();
    EXPECT_EQ(MeterNames(), (QStringList{"Meter A", "Meter B", "Meter C"}));
    // Meter A is at the top already, so both moves must change neither the order nor the
    // selection.
    dialog->OnMoveToTop();
    dialog->OnMoveUp();
    EXPECT_EQ(MeterNames(), (QStringList{"Meter A", "Meter B", "Meter C"}));
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);

    dialog->OnAdd();
    // The meter above the new row cannot move onto its place, nor the new row anywhere.
    dialog->MoveMeter(2, 3);
    dialog->OnMoveToEnd();
    dialog->OnMoveUp();
    dialog->OnMoveToTop();
    EXPECT_EQ(Rows(*dialog), (QStringList{"Meter A", "Meter B", "Meter C", "neuer USM 1"}));
    EXPECT_EQ(MeterNames(), (QStringList{"Meter A", "Meter B", "Meter C"}));
}

TEST_F(DlgUsmSettingsTest, AddRefusesAMeterBeyondTheSiteLimitWithTheSitesReason)
{
    // Starts at 1 and stops before the limit, so 63 of the 64 places are taken, on ports 1001 to
    // 1063.
    for (std::size_t i = 1; i < CAppCore::MAX_USMS_PER_SITE; ++i)
        Add(QStringLiteral("Meter %1").arg(i), 1000 + static_cast<int>(i));
    auto dialog = Open();
    // The last free place: the new row becomes a meter when the next Add leaves it.
    dialog->OnAdd();
    EnterTcp(*dialog, "127.0.0.1", "1502");
    m_boxes.answers = {IDYES};
    // This Add does two things: leaving the new row asks, and Yes makes it meter 64; the row it
    // should then add is refused. The refusal must not undo the meter just created.
    dialog->OnAdd();
    ASSERT_EQ(theApp.GetMeters().size(), CAppCore::MAX_USMS_PER_SITE);
    EXPECT_EQ(m_boxes.texts.last(), "Eine Anlage kann höchstens 64 USMs haben.");
    // 64 rows, not 65: no row without a meter is left behind, and the last one now points to the
    // site's last meter.
    EXPECT_EQ(Rows(*dialog).size(), static_cast<qsizetype>(CAppCore::MAX_USMS_PER_SITE));
    EXPECT_EQ(Rows(*dialog).last(), "neuer USM 1");
    EXPECT_EQ(dialog->RowMeter(dialog->List()->GetItemCount() - 1), theApp.GetMeters().back());
}

TEST_F(DlgUsmSettingsTest, RenameRefusesATakenNameAndRenamesRowAndMeter)
{
    CUSM* meter = Add("Meter A", 30);
    Add("Meter B", 31);
    auto dialog = Open(meter);
    // The first name belongs to another meter and must be refused. The second ends in a space,
    // which must be gone from the meter's name.
    QStringList typed = {"Meter B", "Nord 1 "};
    int refusals = 0;
    // Captures by reference, which works because the handler runs inside OnRename, while typed and
    // refusals still exist.
    onModal = [&](QDialog& modal) {
        auto* rename = qobject_cast<CDlgRenameUsm*>(&modal);
        EXPECT_NE(rename, nullptr);
        EXPECT_EQ(rename->windowTitle(), "Umbenennen Meter A");
        // Types one name per round until the dialog accepts or the names run out, so a dialog that
        // keeps refusing cannot loop forever.
        while (!typed.isEmpty() && rename->result() != QDialog::Accepted) {
            rename->NameEdit()->setText(typed.takeFirst());
            rename->accept();
            if (rename->result() != QDialog::Accepted) {
                ++refusals;
                EXPECT_EQ(m_boxes.texts.last(), "USM Name schon vorhanden");
                EXPECT_EQ(rename->NameEdit()->text(), "Meter B");
            }
        }
        // The handler's return value is the result OnRename sees, so it has to hand on what the
        // dialog decided.
        return rename->result();
    };
    dialog->OnRename();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(meter->GetName(), "Nord 1");
    EXPECT_EQ(dialog->List()->GetItemText(0), "Nord 1");
    EXPECT_EQ(dialog->GetShownName(), "Nord 1");

    // A new row takes its name when it becomes a meter.
    dialog->OnAdd();
    onModal = [](QDialog& modal) {
        qobject_cast<CDlgRenameUsm*>(&modal)->NameEdit()->setText("Süd");
        modal.accept();
        return modal.result();
    };
    dialog->OnRename();
    EnterTcp(*dialog, "127.0.0.1", "32");
    // Until this call the name Süd exists only in the row; applying creates the meter under it, at
    // the end of the list.
    dialog->OnApply();
    EXPECT_EQ(MeterNames(), (QStringList{"Nord 1", "Meter B", "Süd"}));
}

TEST_F(DlgUsmSettingsTest, ExportRefusesTheLiveFilesAndWritesTheWholeSiteElsewhere)
{
    Add("Meter A", 40);
    Add("Meter B", 41);
    // Writes the file first, so that there is content to compare with after the refusals and after
    // the real export.
    theApp.SaveSiteFile();
    const QByteArray live = Bytes(theApp.GetSiteFilePath());
    auto dialog = Open();
    // Also when reached through a link to the folder.
    ASSERT_TRUE(QFile::link(m_dir.path(), Path("alias")));
    // Three targets: the site file by its own path, the same file through the link, and the list
    // of sites. A comparison of the path texts alone would let the second one through.
    for (const QString& path : {theApp.GetSiteFilePath(), Path("alias/Nord.xml"), theApp.GetSitesXmlPath()}) {
        ChooseFile(path);
        dialog->OnExport();
        EXPECT_TRUE(m_boxes.texts.last().startsWith(path + ": dies ist eine eigene Datei des Programms: "))
            << m_boxes.texts.last().toStdString();
    }
    EXPECT_EQ(Bytes(theApp.GetSiteFilePath()), live);
    // This file does not exist beforehand, so the refusal must depend on the path and not on
    // finding a file there.
    EXPECT_FALSE(QFile::exists(theApp.GetSitesXmlPath()));

    ASSERT_TRUE(QDir().mkpath(Path("export")));
    const QString path = Path("export/export.xml");
    ChooseFile(path);
    dialog->OnExport();
    // The export must match the live file byte for byte, not just hold the same meters.
    EXPECT_EQ(Bytes(path), live);
    // The remaining checks need xmllint, an XML reader independent of the program, to confirm that
    // the file is well formed and has its sections.
    QV_REQUIRE_PEER(HaveProgram("xmllint"), "xmllint");
    for (const auto& [xpath, expected] : std::vector<std::pair<QString, QString>>{
             {"count(/site/usms/usm)", "2"},
             {"string(/site/usms/usm[2]/name)", "Meter B"},
             {"count(/site/usrlist)", "1"},
             {"count(/site/usrplot)", "1"},
             {"count(/site/aga10presets)", "1"}}) {
        const sRunResult run = RunProgram("xmllint", {"--xpath", xpath, path});
        EXPECT_EQ(run.exitCode, 0) << xpath.toStdString();
        EXPECT_EQ(run.Text().trimmed(), expected) << xpath.toStdString();
    }
}

TEST_F(DlgUsmSettingsTest, ImportReplacesTheMetersAndADamagedFileChangesNothing)
{
    Add("Meter A", 50);
    auto dialog = Open();
    const QString damaged = Path("damaged.xml");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside open elements although it already names a meter. The import must
    // reject the whole file and not take over what it has read so far.
    file.write("<site><usms><usm><name>X</name>");
    file.close();
    ChooseFile(damaged);
    m_boxes.answers = {IDYES};
    dialog->OnImport();
    EXPECT_EQ(m_boxes.texts.last(), "Die Datei " + damaged + " ist keine lesbare Anlagendatei.");
    EXPECT_EQ(MeterNames(), QStringList{"Meter A"});

    // No to the question reads nothing.
    Add("Meter B", 51);
    theApp.SaveSiteFile(Path("other.xml"));
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    ChooseFile(Path("other.xml"));
    m_boxes.answers = {IDNO};
    dialog->OnImport();
    EXPECT_EQ(MeterNames(), QStringList{"Meter A"});
    m_boxes.answers = {IDYES};
    dialog->OnImport();
    EXPECT_EQ(m_boxes.texts.last(), "Sind Sie sicher?");
    EXPECT_EQ(MeterNames(), (QStringList{"Meter A", "Meter B"}));
    // The import swaps the meters while the dialog is open, so the rows must be rebuilt to follow
    // them.
    EXPECT_EQ(Rows(*dialog), MeterNames());
    EXPECT_EQ(dialog->List()->GetCurSel(), 0);
}

TEST_F(DlgUsmSettingsTest, AdvancedPageTakesItsBoxAndResetsTheReferenceDatabaseAtOnce)
{
    CUSM* meter = Add("Meter A", 60);
    CUsmValueStore& store = *meter->GetValueStore();
    store.Init(20);
    // Gives each cyclic slot one value, different from slot to slot: slot 4, if cyclic, gets 4.5.
    // SLOT_VWK gets 1.0 instead.
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (store.IsCyclicSlot(slot))
            store.Slot(slot).Push(slot == SLOT_VWK ? 1.0 : slot + 0.5);
    }
    meter->GetRefValues()->Update();
    // The reset proves something only if the class holds data beforehand, so the test ends here if
    // Update filled nothing.
    ASSERT_FALSE(meter->GetRefValues()->GetClass(11).empty);

    auto dialog = Open();
    CDlgUsmSettingsAdvanced* page = dialog->Tab()->AdvancedPage();
    LeaveTab(*dialog, 2);
    // No must leave the database alone. The second click asks again, and Yes empties it at once,
    // without leaving the page or pressing OK.
    m_boxes.answers = {IDNO};
    page->ResetButton()->click();
    EXPECT_FALSE(meter->GetRefValues()->GetClass(11).empty);
    m_boxes.answers = {IDYES};
    page->ResetButton()->click();
    EXPECT_EQ(m_boxes.texts.last(), "Sind Sie sicher?");
    EXPECT_TRUE(meter->GetRefValues()->GetClass(11).empty);

    // The box is taken without a question.
    m_boxes.texts.clear();
    page->IgnoreBox()->click();
    // Leaving the page is what brings the box to the meter, and no question may appear on the way.
    LeaveTab(*dialog, 0);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    EXPECT_TRUE(meter->GetSettings().ignoreSerialNumber);
    // A row not created yet has no database to reset; once it is a meter it has.
    dialog->OnAdd();
    EXPECT_FALSE(page->ResetButton()->isEnabled());
    EnterTcp(*dialog, "127.0.0.1", "61");
    dialog->OnApply();
    ASSERT_EQ(MeterNames().size(), 2);
    EXPECT_TRUE(page->ResetButton()->isEnabled());
    dialog->reject();
}

TEST_F(DlgUsmSettingsTest, ConnectionHintsSayWhatIsMissing)
{
    const QString device = Path("ttyFAKE0");
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The one port on offer is an ordinary file made above, so the test needs no serial hardware.
    m_ports = {{device, device, device + " (Test-Adapter)"}};
    CUSM* meter = Add("Meter A", 70);
    auto dialog = Open(meter);
    CDlgUsmSettingsModbus* page = dialog->Tab()->ModbusPage();
    auto* baud = qobject_cast<QComboBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_BAUD));
    // The order matters, since a case starts from what the one before entered: the last changes
    // only the baud rate and relies on the listed port still being selected.
    const struct
    {
        std::function<void()> enter;
        QString hint;
    } cases[] = {
        {[&] { EnterTcp(*dialog, "10.0.0.255"); }, "bitte wählen Sie eine IP-Adresse"},
        {[&] { EnterTcp(*dialog, "usm-1.example"); }, ""},
        {[&] { EnterSerial(*dialog, ""); }, "bitte wählen Sie einen COM-Port"},
        {[&] { EnterSerial(*dialog, "ttyNOPE7"); }, "bitte wählen Sie einen COM-Port (ttyNOPE7 nicht mehr verfügbar)"},
        {[&] {
             EnterSerial(*dialog, device);
             baud->setCurrentText("4800");
         },
         "Für einen vernünftigen Betrieb sind mindestens 9600 baud erforderlich"},
        {[&] { baud->setCurrentText("9600"); }, ""},
    };
    for (const auto& c : cases) {
        c.enter();
        // Asks for the hint directly after the entry, so that the text read below belongs to this
        // case.
        page->UpdateHint();
        EXPECT_EQ(page->GetHint(), c.hint);
    }
    // The listed port is found again by its name, its text shows the description.
    EXPECT_EQ(page->SelectedComPort(), device);
    // A copy of the settings that is shown on the page but never applied. Filling the controls
    // from it must select entry 0 of the list, the port with that name, and not keep the name as
    // typed text.
    sUsmSettings record = meter->GetSettings();
    record.useTcp = false;
    record.comPort = device;
    page->RecordToControls(record);
    EXPECT_EQ(qobject_cast<QComboBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_COM_PORT))->currentIndex(), 0);
    EXPECT_EQ(page->SelectedComPort(), device);
    dialog->reject();
}

// A typed port, kept as typed, comes back in the hint below it: written as a picture tag, the
// window shows it as it stands and opens nothing it names.
TEST_F(DlgUsmSettingsTest, APortTypedAsAPictureTagIsShownAsTypedAndNothingItNamesIsOpened)
{
    CUSM* meter = Add("Meter A", 71);
    auto dialog = Open(meter);
    dialog->show();
    CDlgUsmSettingsModbus* page = dialog->Tab()->ModbusPage();
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::EndlessLink, eNotAFile::Folder}) {
        // The number of the kind gives each target its own path.
        const QString picture = Path(QStringLiteral("bild%1").arg(int(kind)));
        ASSERT_TRUE(MakeNotAFile(kind, picture));
        const QString port = QStringLiteral("<img src=\"%1\">").arg(picture);
        EnterSerial(*dialog, port);
        // Reading such a target could block or never end: opening a pipe waits for a writer, and a
        // device that delivers zeros has no end. The time limit turns that into a failure instead
        // of a test that hangs.
        ReadWithin(NotAFileName(kind), 5000, false, kind == eNotAFile::Fifo ? picture : QString(), [&] {
            page->UpdateHint();
            // The page lays itself out and paints as the program's event loop has it do.
            QCoreApplication::processEvents();
        });
        // The tag must stand in the hint character for character, which shows that it was treated
        // as text.
        EXPECT_EQ(page->GetHint(), "bitte wählen Sie einen COM-Port (" + port + " nicht mehr verfügbar)");
    }
    dialog->reject();
}

TEST_F(DlgUsmSettingsTest, OpeningForAnUnusableMeterSaysWhy)
{
    sUsmSettings bad = Tcp(80);
    bad.ipAddress = "not an ip!";
    Add("Meter A", 81);
    // Adds the meter past the dialog's checks, which would have refused this address.
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), bad, "Meter B", 0, 0, false);
    auto dialog = Open(meter);
    // Set before show, because the explanation appears once the dialog is up. It comes through the
    // event loop, so the test waits for the box instead of reading the texts at once.
    dialog->SetExplainConnection(true);
    EXPECT_EQ(dialog->List()->GetCurSel(), 1);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_boxes.texts.isEmpty(); }, 5000));
    EXPECT_EQ(m_boxes.texts, QStringList{"USM Meter B:\nungültige IP-Adresse"});
    dialog->reject();
}

TEST_F(DlgUsmSettingsTest, TheSerialNumberQuestionNamesTheLinkAndEndsOnlyThroughOk)
{
    sUsmSettings serial;
    serial.useTcp = false;
    serial.comPort = "ttyNOPE3";
    // Here 17 is the serial number the meter is known by, already confirmed, and 5 is the one just
    // read. With useTcp off, the message has to name the COM port as the link.
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), serial, "M1", 17, SERIAL_CONFIRMED, false);
    CDlgMesswerkNrUnexpected question(nullptr, meter, 5);
    EXPECT_EQ(question.windowTitle(), "M1: Messwerknummer geändert");
    EXPECT_EQ(question.GetMessage(),
              "Der USM an ttyNOPE3 hat eine unerwartete Messwerknummer.\nerwartet:\t\t 17\nausgelesen:\t\t 5");
    question.show();
    EXPECT_FALSE(question.OkButton()->isEnabled());
    // Escape closes an ordinary QDialog, and accept can be called without the button. Neither may
    // end this question while no choice has been made.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&question, &escape);
    EXPECT_TRUE(question.isVisible());
    question.accept();
    EXPECT_TRUE(question.isVisible());
    EXPECT_FALSE(question.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Making a choice is what unlocks OK; the choice itself leaves the window open, and it can
    // still be read after OK has closed it.
    question.RefuseButton()->click();
    EXPECT_TRUE(question.OkButton()->isEnabled());
    question.OkButton()->click();
    EXPECT_FALSE(question.isVisible());
    EXPECT_EQ(question.GetChoice(), CDlgMesswerkNrUnexpected::CHOICE_REFUSED);
}

} // namespace
