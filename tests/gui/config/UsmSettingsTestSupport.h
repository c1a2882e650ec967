#pragma once
// The meter settings dialog on the application's site in a folder of the test's own: meters
// without a peer (their links are refused at once), a Configurator logged in, and modal
// dialogs answered by the test.
#include "core/meter/usm/Usm.h"
#include "core/util/UserLevel.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/UsmSettingsInput.h"

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

class UsmSettingsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            m_modals << dialog.metaObject()->className();
            if (onModal)
                return onModal(dialog);
            dialog.reject();
            return int(QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        SetModalResponder(m_previousModal);
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        theApp.SetSiteName({});
        MeterTest::TearDown();
    }

    // A TCP meter on the loopback address at a port where nothing listens.
    static sUsmSettings Tcp(int port, int unit = 1)
    {
        sUsmSettings s;
        s.ipAddress = QStringLiteral("127.0.0.1");
        s.tcpPort = port;
        s.unit = static_cast<std::uint8_t>(unit);
        return s;
    }

    CUSM* Add(const QString& name, int port) { return theApp.AddUsm(ExpertPass<EAct::SiteMeters>(),
                                                                    Tcp(port), name, 0, 0, false); }

    std::unique_ptr<CDlgUsmSettings> Open(CUSM* preselected = nullptr)
    {
        return std::make_unique<CDlgUsmSettings>(nullptr, preselected, &m_ports);
    }

    static QStringList Rows(const CDlgUsmSettings& dialog)
    {
        QStringList rows;
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            rows << dialog.List()->GetItemText(row);
        return rows;
    }

    static QStringList MeterNames()
    {
        QStringList names;
        for (const CUSM* meter : theApp.GetMeters())
            names << meter->GetName();
        return names;
    }

    // A click on a row, as the user makes it: the dialog may refuse it.
    static void ClickRow(CDlgUsmSettings& dialog, int row)
    {
        QRect rect;
        ASSERT_TRUE(dialog.List()->GetItemRect(row, &rect));
        QTest::mouseClick(dialog.List(), Qt::LeftButton, {}, rect.center());
    }

    std::vector<sSerialPortItem> m_ports;
    std::function<int(QDialog&)> onModal;
    QStringList m_modals;
    ModalResponder m_previousModal;
};
