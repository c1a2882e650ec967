// Writing a vector parametrisation into the simulated meter: a full write read back from
// the meter with both files checked, the question before replacing values that are not the
// catalogue's defaults, a unit the meter does not share, a closed calibration switch (also one
// closed while the writer waits), files that cannot be written, folders moved in the settings
// file meanwhile, a link cut in the middle of the write, and Cancel while a write waits for
// its answer.
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/ui/images/PngIds.h"
#include "VectorParamTestSupport.h"
#include "support/OwnCatalogueVersion.h"
#include "support/ToolRun.h"


namespace {

// Registers of the values the test plug-in writes (catalogue version 150).
constexpr int PFADLAENGE0 = 2020, PFADLAENGE1 = 2120, PFADLAENGE3 = 2320, PFADLAENGE4 = 2420, W0 = 2014, W1 = 2114,
              W4 = 2414, NENNWEITE = 252;

class VectorParamWriteSimTest : public VectorParamSimTest
{
protected:
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Write()
    {
        m_dialog->Button(CDlgVectorParam::IDC_WRITE)->click();
    }
};

TEST_F(VectorParamWriteSimTest, AFullWriteReachesTheMeterAndLeavesBothFiles)
{
    SwitchOpen(true);
    AnswerWriter();
    CDlgVectorParam* dialog = Open();
    FillIn("4711", "QV-E Erweitert");
    ASSERT_TRUE(TypeInto(*dialog->GetWriteGrid(), WriteRow("PfadLaenge1"), "299.95"));
    const long long writes = Count("writes");
    Write();

    // A fresh meter holds the catalogue's defaults: no question.
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(m_modals, QStringList({"CDlgParReaderProgress", "CDlgParWriter"}));
    EXPECT_EQ(dialog->GetStatusPng(), IDP_GREEN_TICK);
    EXPECT_EQ(dialog->GetStatusText(), "Parameter wurden geschrieben.");
    EXPECT_EQ(dialog->Button(CDlgVectorParam::IDC_CANCEL)->text(), "Beenden");
    // Thirteen values: the unknown macro is left out.
    EXPECT_EQ(Count("writes"), writes + 13);
    EXPECT_FLOAT_EQ(Float(PFADLAENGE0), 300.05f);
    EXPECT_FLOAT_EQ(Float(PFADLAENGE1), 299.95f);
    EXPECT_FLOAT_EQ(Float(W0), 0.0857f);
    EXPECT_FLOAT_EQ(Float(W4), 0.1714f);
    EXPECT_EQ(Count("get 1 252"), 200);
    // The meter's history names the vector parametrisation.
    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList lines;
    for (const sUsmHistEntry& entry : history)
        if (entry.msg.contains("PfadLaenge1"))
            lines << entry.msg;
    EXPECT_EQ(lines, QStringList({"Pfadlänge Pfad 2 (PfadLaenge1) Vektorparametrierung neuer Wert: 299.95"}));

    const QString param = Params() + "/B2024/Body_4711__Param_5Mar40.CSV";
    const QString docu = Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG";
    CParProtCore::ParList list;
    QString errors;
    ASSERT_TRUE(ReadParameterFile(m_meter, param, list, true, errors)) << errors.toStdString();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[1].def->macro, "PfadLaenge1");
    EXPECT_EQ(list[1].value, "299.95");
    const QByteArray bytes = ReadAll(docu);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFQuorvalent Documentation File v002 2040-03-05 "));
    EXPECT_TRUE(bytes.contains("\r\nHuber;05.03.2040;12345678;QV-E Erweitert;4711;" + (Base() + "/B2024/Body_4711.txt").toUtf8()
                               + "\r\n"));
    // The calculated rows, and the values as written.
    EXPECT_TRUE(bytes.contains("\r\nPfadLaenge1;299.90;mm;300.00;-0.10;0.20;-0.20;OK;\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nM-20;Pfadlänge Pfad 2;299.95;mm;PfadLaenge1\r\n"));
    EXPECT_FALSE(bytes.contains("VektorKorrektur;1\r\n"));
    const qsizetype md5 = bytes.lastIndexOf("\r\n\r\nMD5: ");
    ASSERT_GT(md5, 0);
    QFile truncated(Path("truncated"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes.left(md5 + 2));
    truncated.close();
    const sRunResult md5sum = RunProgram("md5sum", {truncated.fileName()});
    ASSERT_EQ(md5sum.exitCode, 0) << md5sum.Transcript();
    EXPECT_EQ(bytes.mid(md5 + 9, 32), md5sum.output.left(32));

    // The next write of the day names new files, and now asks before replacing.
    m_boxes.answers = {IDYES};
    Write();
    EXPECT_EQ(m_boxes.texts, QStringList({"Existierende Daten ersetzen?"}));
    EXPECT_EQ(m_boxes.types.value(0), unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40_1.CSV"));
    EXPECT_TRUE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40_1.LOG"));
    EXPECT_EQ(ReadAll(docu), bytes);
}

TEST_F(VectorParamWriteSimTest, NoToTheQuestionWritesNothing)
{
    SwitchOpen(true);
    SetFloat(PFADLAENGE0, 301.5f);
    WaitForCycles();
    AnswerWriter();
    Open();
    FillIn("4711");
    const long long writes = Count("writes");
    m_boxes.answers = {IDNO};
    Write();
    EXPECT_EQ(m_boxes.texts, QStringList({"Existierende Daten ersetzen?"}));
    EXPECT_EQ(m_modals, QStringList({"CDlgParReaderProgress"}));
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_FLOAT_EQ(Float(PFADLAENGE0), 301.5f);
    EXPECT_EQ(m_dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(m_dialog->GetStatusText(), "Parameter wurden nicht geschrieben!");
    EXPECT_FALSE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40.CSV"));
    EXPECT_FALSE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG"));
}

TEST_F(VectorParamWriteSimTest, AUnitTheMeterDoesNotShareIsRefused)
{
    SwitchOpen(true);
    AnswerWriter();
    Open();
    FillIn("0815");
    const long long writes = Count("writes");
    Write();
    CGridVectorParam_WriteValues* write = m_dialog->GetWriteGrid();
    const int row = WriteRow("PfadLaenge0");
    EXPECT_EQ(write->GetItemImage(row, CGridVectorParam::COLUMN_STATUS), IDP_STATE_ALARM);
    EXPECT_EQ(Cell(write, row, CGridVectorParam::COLUMN_COMMENT), "Einheiten sind unterschiedlich (USM [mm]  )");
    // The diameter is in millimetres on both sides.
    EXPECT_EQ(write->GetItemImage(WriteRow("Nennweite"), CGridVectorParam::COLUMN_STATUS), IDP_STATE_OK);
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    EXPECT_EQ(m_dialog->GetStatusText(), "Parameter wurden nicht geschrieben!");
    EXPECT_FALSE(m_dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
}

// Another program rewrites the body data file after the window calculated from it: the write
// is refused, nothing reaches the meter and no file is left; once recalculated from the file
// as it stands, the meter and the documentation file hold its values.
TEST_F(VectorParamWriteSimTest, ABodyFileRewrittenAfterTheCalculationIsNotWrittenUntilRecalculated)
{
    SwitchOpen(true);
    AnswerWriter();
    CDlgVectorParam* dialog = Open();
    FillIn("4711", "QV-E Erweitert");
    const QString body = Base() + "/B2024/Body_4711.txt";
    QByteArray text = ReadAll(body);
    ASSERT_TRUE(text.contains("path 1 300.05 "));
    text.replace("path 1 300.05 ", "path 1 300.15 ");
    QFile file(body);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    const long long writes = Count("writes");
    Write();
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_TRUE(m_modals.isEmpty()) << m_modals.join(u'|').toStdString();
    EXPECT_EQ(dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(dialog->GetStatusText(), "Die Gehäusedatendatei " + body
                                           + " wurde nach der Berechnung geändert. Es wurde nichts geschrieben: "
                                             "„Wiederherstellen der berechneten Werte“ rechnet mit ihr neu.");
    EXPECT_FALSE(QDir(Params() + "/B2024").exists() && !QDir(Params() + "/B2024").isEmpty());
    EXPECT_FALSE(QDir(Docs() + "/B2024").exists() && !QDir(Docs() + "/B2024").isEmpty());

    ASSERT_TRUE(dialog->Button(CDlgVectorParam::IDC_RELOAD)->isEnabled());
    dialog->Button(CDlgVectorParam::IDC_RELOAD)->click();
    Write();
    EXPECT_EQ(dialog->GetStatusPng(), IDP_GREEN_TICK) << dialog->GetStatusText().toStdString();
    EXPECT_EQ(Count("writes"), writes + 13);
    EXPECT_FLOAT_EQ(Float(PFADLAENGE0), 300.15f);
    EXPECT_TRUE(ReadAll(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG").contains("\r\nPfadLaenge0;300.15;"));
}

TEST_F(VectorParamWriteSimTest, AClosedCalibrationSwitchIsRefused)
{
    AnswerWriter();
    Open();
    FillIn("4711");
    const long long writes = Count("writes");
    Write();
    EXPECT_EQ(m_boxes.texts, QStringList({"Öffnen Sie bitte zunächst den Eichschalter"}));
    EXPECT_TRUE(m_modals.isEmpty());
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_EQ(m_dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(m_dialog->GetStatusText(), "Parameter wurden nicht geschrieben!");
}

// The switch was open at Write and closes while the writer waits: its Start sends nothing.
TEST_F(VectorParamWriteSimTest, ASwitchClosedWhileTheWriterWaitsIsAskedAgainAtItsStart)
{
    SwitchOpen(true);
    bool started = true;
    QString status;
    SetModalResponder([&](QDialog& dialog) {
        m_modals << dialog.metaObject()->className();
        auto* writer = qobject_cast<CDlgParWriter*>(&dialog);
        if (!writer)
            return dialog.exec();
        SwitchOpen(false);
        writer->OnOK();
        started = writer->WasStarted();
        status = writer->GetStatusText();
        return int(QDialog::Rejected);
    });
    Open();
    FillIn("4711");
    const long long writes = Count("writes");
    Write();
    EXPECT_EQ(m_modals, QStringList({"CDlgParReaderProgress", "CDlgParWriter"}));
    EXPECT_FALSE(started);
    EXPECT_EQ(status, "Öffnen Sie bitte zunächst den Eichschalter");
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_EQ(m_dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(m_dialog->GetStatusText(), "Parameter wurden nicht geschrieben!");
    EXPECT_FALSE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40.CSV"));
}

// Another window or program moves the folders in the settings file while this window is
// open: its files go where the file says at the write.
TEST_F(VectorParamWriteSimTest, TheFilesGoWhereTheSettingsFileSaysAtTheWrite)
{
    SwitchOpen(true);
    AnswerWriter();
    Open();
    FillIn("4711");
    EXPECT_EQ(m_dialog->Edit(CDlgVectorParam::IDC_PARAM_FILE)->text(), Params() + "/B2024/Body_4711__Param_5Mar40.CSV");
    CVectorParamSettings other;
    other.Load();
    other.docuDir = Path("docs-moved");
    other.paramDir = Path("params-moved");
    ASSERT_TRUE(other.Save());
    Write();
    EXPECT_EQ(m_dialog->GetStatusPng(), IDP_GREEN_TICK);
    const QString param = Path("params-moved") + "/B2024/Body_4711__Param_5Mar40.CSV";
    const QString docu = Path("docs-moved") + "/B2024/Body_4711__Docu_5Mar40.LOG";
    EXPECT_TRUE(QFile::exists(param));
    EXPECT_TRUE(QFile::exists(docu));
    EXPECT_FALSE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40.CSV"));
    EXPECT_FALSE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG"));
    EXPECT_EQ(m_dialog->Edit(CDlgVectorParam::IDC_PARAM_FILE)->text(), param);
    EXPECT_EQ(m_dialog->Edit(CDlgVectorParam::IDC_DOCU_FILE)->text(), docu);
}

TEST_F(VectorParamWriteSimTest, FilesThatCannotBeWrittenAreNamedInTheStatus)
{
    SwitchOpen(true);
    AnswerWriter();
    // The parameter folder is a file: nothing can be made below it.
    QFile blocker(Params());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Open();
    FillIn("4711");
    Write();
    const QString param = Params() + "/B2024/Body_4711__Param_5Mar40.CSV";
    EXPECT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(m_dialog->GetStatusText(), "Konnte Datei \"" + param + "\" nicht erzeugen.");
    // The values went in, and the documentation file was written all the same.
    EXPECT_FLOAT_EQ(Float(PFADLAENGE0), 300.05f);
    EXPECT_TRUE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG"));
    EXPECT_EQ(ReadAll(Params()), "");
}

// The link is cut after four of the thirteen values, and every failure is answered Ignore
// until it comes back: the write is not done, the window names what the meter did not
// acknowledge, and no file claims a value.
TEST_F(VectorParamWriteSimTest, ALinkCutMidWriteLeavesNoFilesAndNamesWhatTheMeterDidNotAcknowledge)
{
    SwitchOpen(true);
    CDlgVectorParam* dialog = Open();
    // Weights other than the meter's defaults, so that every value written shows.
    FillIn("4711", "QV-E Erweitert");
    const long long start = Count("writes");
    bool cut = false;
    SetModalResponder([&](QDialog& box) {
        auto* writer = qobject_cast<CDlgParWriter*>(&box);
        if (!writer)
            return box.exec(); // the read's progress
        // The switch closes behind the writer's back: the first value is refused, which holds
        // the writer until the simulator answers slowly enough to be cut.
        EXPECT_EQ(m_sim.Command("calswitch 1 closed"), "ok");
        writer->OnOK();
        EXPECT_TRUE(WaitUntil([&] {
            // The fourth value is taken by the meter, whose answer the cut loses.
            if (!cut && Count("writes") == start + 5) {
                EXPECT_EQ(m_sim.Command("close"), "ok");
                cut = true;
            }
            return !writer->IsWriting();
        }));
        return writer->result();
    });
    m_boxes.onBox = [&] {
        switch (m_boxes.texts.size()) {
        case 1:
            m_sim.Command("calswitch 1 open");
            m_sim.Command("reply 1000");
            return IDRETRY;
        case 5: // the seventh value failed: the link comes back before the rest
            m_sim.Command("reply 5");
            m_sim.Command("open");
            EXPECT_TRUE(ParSimTest::PollUntil([&] { return !m_meter->GetMaster()->IsCommError(); }));
            return IDIGNORE;
        default:
            return IDIGNORE;
        }
    };
    Write();
    m_boxes.onBox = nullptr;
    ASSERT_TRUE(cut);

    EXPECT_EQ(m_boxes.texts.size(), 5) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_EQ(dialog->GetStatusText(),
              "Nicht alle Parameter wurden geschrieben! Nicht geschrieben: Pfadlänge Pfad 5 (PfadLaenge4), Pfadlänge Pfad "
              "6 (PfadLaenge5), Gewicht Pfad 1 (W0)\nUngewiss, der USM hat nicht geantwortet und kann den Wert übernommen "
              "haben: Pfadlänge Pfad 4 (PfadLaenge3)\nDokumentations- und Parameterdatei wurden nicht geschrieben.");
    EXPECT_EQ(dialog->Button(CDlgVectorParam::IDC_CANCEL)->text(), "Abbrechen");
    EXPECT_FALSE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40.CSV"));
    EXPECT_FALSE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG"));

    // The meter: the value without an answer was taken, the unsent ones were not.
    EXPECT_FLOAT_EQ(Float(PFADLAENGE3), 300.12f);
    EXPECT_FLOAT_EQ(Float(PFADLAENGE4), 300.0f);
    EXPECT_FLOAT_EQ(Float(W0), 0.1382f);
    EXPECT_FLOAT_EQ(Float(W1), 0.1714f);
    // The history: the nine the meter acknowledged, and the one without an answer marked.
    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList macros, unconfirmed;
    for (const sUsmHistEntry& entry : history) {
        if (!entry.msg.contains("Vektorparametrierung"))
            continue;
        macros << entry.msg.section(u'(', 1).section(u')', 0, 0);
        if (entry.msg.endsWith(" (vom USM nicht bestätigt)"))
            unconfirmed << macros.last();
    }
    EXPECT_EQ(macros, QStringList({"PfadLaenge0", "PfadLaenge1", "PfadLaenge2", "PfadLaenge3", "W1", "W2", "W3", "W4", "W5",
                                   "Nennweite"}));
    EXPECT_EQ(unconfirmed, QStringList{"PfadLaenge3"});
}

// Cancel while a write is on its way, and the meter's answer to it lost: the writer ends
// once the time-out tells, the window names the value uncertain and the rest not written,
// the history holds the value marked as not confirmed, and no file is written.
TEST_F(VectorParamWriteSimTest, CancelWhileAWriteWaitsNamesItUncertainAndMarksItsHistoryLine)
{
    SwitchOpen(true);
    CDlgVectorParam* dialog = Open();
    FillIn("4711", "QV-E Erweitert");
    const long long start = Count("writes");
    SetModalResponder([&](QDialog& box) {
        auto* writer = qobject_cast<CDlgParWriter*>(&box);
        if (!writer)
            return box.exec(); // the read's progress
        // A meter that answers slowly: Cancel when the second value went out, then the link
        // goes before its answer.
        EXPECT_EQ(m_sim.Command("reply 1000"), "ok");
        writer->OnOK();
        EXPECT_TRUE(WaitUntil([&] { return Count("writes") >= start + 2; }));
        qobject_cast<QPushButton*>(FindCtrl(writer, CDlgParWriter::IDCANCEL_BUTTON))->click();
        EXPECT_TRUE(writer->IsStopping());
        EXPECT_EQ(m_sim.Command("close"), "ok");
        EXPECT_TRUE(WaitUntil([&] { return !writer->IsWriting(); }));
        writer->reject();
        return writer->result();
    });
    Write();

    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(dialog->GetStatusPng(), IDP_RED_CROSS);
    EXPECT_TRUE(dialog->GetStatusText().contains(
        "\nUngewiss, der USM hat nicht geantwortet und kann den Wert übernommen haben: Pfadlänge Pfad 2 (PfadLaenge1)\n"))
        << dialog->GetStatusText().toStdString();
    EXPECT_TRUE(dialog->GetStatusText().startsWith(
        "Nicht alle Parameter wurden geschrieben! Nicht geschrieben: Pfadlänge Pfad 3 (PfadLaenge2), "))
        << dialog->GetStatusText().toStdString();
    EXPECT_FALSE(QFile::exists(Params() + "/B2024/Body_4711__Param_5Mar40.CSV"));
    EXPECT_FALSE(QFile::exists(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG"));
    EXPECT_EQ(Count("writes"), start + 2);
    // The value without an answer was taken, as the grid has it.
    EXPECT_FLOAT_EQ(Float(PFADLAENGE1),
                    Cell(dialog->GetWriteGrid(), WriteRow("PfadLaenge1"), CGridVectorParam::COLUMN_VALUE).toFloat());
    EXPECT_FLOAT_EQ(Float(PFADLAENGE3), 300.0f);
    std::vector<sUsmHistEntry> history;
    ASSERT_TRUE(AppCore()->ReadHistory(history));
    QStringList lines;
    for (const sUsmHistEntry& entry : history)
        if (entry.msg.contains("Vektorparametrierung"))
            lines << entry.msg;
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Pfadlänge Pfad 1 (PfadLaenge0) Vektorparametrierung neuer Wert: "))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Pfadlänge Pfad 2 (PfadLaenge1) Vektorparametrierung neuer Wert: "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" (vom USM nicht bestätigt)")) << lines[1].toStdString();
    EXPECT_EQ(lines.filter("nicht bestätigt").size(), 1);
}

// The meter identified anew with another catalogue version while its values are read for a
// write: nothing is written, since they were checked by the definitions before, and the
// window shows that version's rows at once. The next write checks and writes by it: a macro
// it does not hold stays out of the meter and of both files.
TEST_F(VectorParamWriteSimTest, AMeterIdentifiedAnewDuringTheReadIsWrittenOnlyByItsNewVersion)
{
    SwitchOpen(true);
    CDlgVectorParam* dialog = Open();
    theApp.AddToolWindow(dialog);
    QObject::connect(dialog, &QObject::destroyed, [dialog] { theApp.RemoveToolWindow(dialog); });
    FillIn("4711", "QV-E Erweitert");
    const int w4 = WriteRow("W4");
    ASSERT_GT(w4, 0);
    const float before = Float(W4);
    COwnCatalogueVersion version(*MeterCatalogue(), m_meter);
    version.Drop("W4");
    const long long writes = Count("writes");
    // The writer, should it come, is closed unstarted.
    SetModalResponder([&](QDialog& box) {
        m_modals << box.metaObject()->className();
        if (qobject_cast<CDlgParWriter*>(&box))
            return int(QDialog::Rejected);
        version.Enter();
        return box.exec();
    });
    // Whatever is asked, the answer would let the write go on.
    m_boxes.answers = {IDYES};
    Write();
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(m_modals, QStringList({"CDlgParReaderProgress"}));
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_EQ(dialog->GetStatusText(), "Parameter wurden nicht geschrieben!");
    CGridVectorParam_WriteValues* grid = dialog->GetWriteGrid();
    EXPECT_EQ(Cell(grid, w4, CGridVectorParam::COLUMN_COMMENT), "Makro W4 nicht gefunden");
    EXPECT_EQ(grid->GetItemState(w4, CGridVectorParam::COLUMN_VALUE), GVIS_READONLY);
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());

    m_modals.clear();
    m_boxes.texts.clear();
    AnswerWriter();
    Write();
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_EQ(m_modals, QStringList({"CDlgParReaderProgress", "CDlgParWriter"}));
    EXPECT_EQ(dialog->GetStatusText(), "Parameter wurden geschrieben.");
    EXPECT_EQ(Count("writes"), writes + 12);
    EXPECT_FLOAT_EQ(Float(W4), before);
    EXPECT_FLOAT_EQ(Float(W0), 0.0857f);
    CParProtCore::ParList list;
    QString errors;
    ASSERT_TRUE(ReadParameterFile(m_meter, Params() + "/B2024/Body_4711__Param_5Mar40.CSV", list, true, errors))
        << errors.toStdString();
    EXPECT_EQ(list.size(), 12u);
    EXPECT_FALSE(ReadAll(Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG").contains(";W4\r\n"));
}

} // namespace
