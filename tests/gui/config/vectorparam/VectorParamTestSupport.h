#pragma once
// The vector parametrisation against the simulator with the test plug-in: the plug-in
// loaded into the program's library, the sample body data files copied into a base folder
// of the test's own, the settings file pointing there, the clock fixed on 5 March 2040 (after any real sample the meter took), and
// the window filled in as a user would.
#include "core/app/AppCore.h"
#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Clock.h"
#include "core/util/Xml.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/vectorparam/DlgVectorParam.h"
#include "gui/config/vectorparam/GridVectorParam.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "support/ParSimTestSupport.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cstring>

class VectorParamSimTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        ParSimTest::SetUp();
        ASSERT_TRUE(VectorParamLibrary().Load(QV_TEST_VECTORPARAM_PLUGIN));
        ASSERT_TRUE(AppCore()->SetUserDataDir(Path("userdata")));
        const QDir samples(QStringLiteral(QV_VECTORPARAM_SAMPLES));
        QDirIterator files(samples.path(), {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = Base() + u'/' + samples.relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(source, target));
        }
        WriteSettings(Base(), 3);
        Clock::SetFixed(QDateTime(QDate(2040, 3, 5), QTime(14, 22, 7)));
    }

    void TearDown() override
    {
        delete m_dialog.data();
        SetModalResponder({});
        Clock::Release();
        VectorParamLibrary().Unload();
        ParSimTest::TearDown();
    }

    QString Base() const { return Path("bodies"); }
    QString Docs() const { return Path("docs"); }
    QString Params() const { return Path("params"); }

    void WriteSettings(const QString& base, int depth) const
    {
        xmlNode* root = XmlNewElement("BodyDataSettings");
        XmlAddChildText(root, "BodyData_baseDir", base);
        XmlAddChildInt(root, "BodyData_baseDirDepth", depth);
        XmlAddChildText(root, "BodyData_dir", base);
        XmlAddChildText(root, "Docu_baseDir", Docs());
        XmlAddChildText(root, "Param_baseDir", Params());
        ASSERT_TRUE(XmlSaveFile(Path("BodyDataSettings.xml"), root));
    }

    CDlgVectorParam* Open()
    {
        m_dialog = new CDlgVectorParam(nullptr, m_meter);
        EXPECT_TRUE(m_dialog->Create());
        m_dialog->show();
        return m_dialog;
    }

    // Inspector, device number and body number as a user types them.
    void FillIn(const QString& body, const QString& sensorType = {})
    {
        m_dialog->Edit(CDlgVectorParam::IDC_INSPECTOR)->setText("Huber");
        m_dialog->Edit(CDlgVectorParam::IDC_DEVICE_NUMBER)->setText("12345678");
        if (!sensorType.isEmpty())
            m_dialog->GetSensorTypeCombo()->setCurrentIndex(m_dialog->GetSensorTypeCombo()->findText(sensorType));
        m_dialog->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText(body);
    }

    // Types into the value cell of a data row and waits until the window has taken the edit.
    static bool TypeInto(CGridVectorParam& grid, int row, const QString& text)
    {
        if (!grid.EditCell(row, CGridVectorParam::COLUMN_VALUE))
            return false;
        // Editors of earlier edits may wait for their deletion: the visible one is this edit's.
        QLineEdit* editor = nullptr;
        for (QLineEdit* candidate : grid.viewport()->findChildren<QLineEdit*>())
            if (candidate->isVisible())
                editor = candidate;
        if (!editor)
            return false;
        editor->setText(text);
        grid.EndEditing();
        // The window hears of the edit once the editor has closed.
        QCoreApplication::processEvents();
        return true;
    }

    // The grid row of a macro in the write grid (1..), -1 when it has none.
    int WriteRow(const char* macro) const
    {
        CGridVectorParam_WriteValues* grid = m_dialog->GetWriteGrid();
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            const Cusewert* def = grid->GetDefinition(row);
            if (def && def->macro == QLatin1String(macro))
                return row;
        }
        return -1;
    }

    QString Cell(const CGridVectorParam* grid, int row, int column) const { return grid->GetItemText(row, column); }

    // The clock stands still for the dates the window shows: it moves on a second for every
    // look, so that the meter's value store takes its samples.
    bool PollUntil(const std::function<bool()>& condition)
    {
        return ParSimTest::PollUntil([&] {
            Clock::Advance(1000);
            return condition();
        });
    }

    void SwitchOpen(bool open)
    {
        ASSERT_EQ(m_sim.Command(QString("calswitch 1 %1").arg(open ? "open" : "closed")), "ok");
        ASSERT_TRUE(PollUntil([this, open] { return m_meter->GetCalibrationSwitch() == open; }));
    }

    // Answers the read's progress by letting it run and the writer by starting it and
    // letting it run to its end.
    void AnswerWriter()
    {
        SetModalResponder([this](QDialog& dialog) {
            m_modals << dialog.metaObject()->className();
            auto* writer = qobject_cast<CDlgParWriter*>(&dialog);
            if (!writer)
                return dialog.exec();
            writer->OnOK();
            EXPECT_TRUE(WaitUntil([&] { return !writer->IsWriting(); }));
            return writer->result();
        });
    }

    float Float(int address)
    {
        const auto low = static_cast<std::uint32_t>(Count(qPrintable(QString("get 1 %1").arg(address))));
        const auto high = static_cast<std::uint32_t>(Count(qPrintable(QString("get 1 %1").arg(address + 1))));
        const std::uint32_t bits = low | high << 16;
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    QPointer<CDlgVectorParam> m_dialog;
    QStringList m_modals;
};
