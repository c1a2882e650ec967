/*
 * Puts a trend widget on a meter that samples a simulator process over TCP, while the test moves
 * the time by hand. SetUp fixes the clock and sends modal dialogs to m_answer. A test calls
 * ConnectMeter first and then MakeTrend, which hands the meter to the widget; Seconds lets more
 * time pass. As a second is one clock step and one Poll, the test knows how many samples to
 * expect.
 */
#pragma once
// A trend widget on a meter sampled from the simulator with the test's clock.
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/trend/WidgetTrend.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MeterTestSupport.h"

#include <QMouseEvent>
#include <memory>
#include <qcustomplot.h>

class TrendTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 17)));
        // The responder captures this fixture, so TearDown must put the previous one back.
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            m_dialogs << dialog.metaObject()->className();
            return m_answer ? m_answer(dialog) : int(QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        // The widget was given a plain pointer to the meter, so it goes first.
        m_trend.reset();
        // The meter is null when a test never connected or the simulator did not start.
        if (m_meter)
            m_meter->Stop();
        m_meter.reset();
        SetModalResponder(m_previousModal);
        Clock::Release();
        MeterTest::TearDown();
    }

    // A meter on the simulator that has sampled for the given seconds.
    bool ConnectMeter(int seconds)
    {
        // Port 0 lets the system pick a free port, which Port() returns below.
        if (!m_sim.Start({"--map", QStringLiteral(QV_VALUES_FIXTURES "/usm150.map"), "--tcp", "0"}))
            return false;
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter->ApplySettings(settings, false);
        // 3600 * 1000 is an hour in milliseconds, so a slow simulator does not run into a timeout.
        // They are set before the master starts.
        sMbTimeouts patient;
        patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 3600 * 1000;
        m_meter->GetMaster()->SetTimeouts(patient);
        m_meter->GetMaster()->Start();
        m_meter->GetValueStore()->Restart();
        CUsmValueStore& store = *m_meter->GetValueStore();
        // The test drives the store itself: without the Poll in this condition the state would not
        // move on to sampling.
        if (!WaitUntil([&] {
                store.Poll();
                return store.GetState() == CUsmValueStore::STATE_SAMPLING && store.Registrations().IsUpdated();
            }, TEST_WAIT_MS))
            return false;
        Seconds(seconds);
        // An exact match is required: after 20 seconds there must be 20 samples, neither missed
        // nor extra.
        return m_meter->GetSampleCount() == seconds;
    }

    // Seconds pass; the meter's store samples each of them.
    void Seconds(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Clock::Advance(1000);
            m_meter->GetValueStore()->Poll();
        }
    }

    // A second call replaces the widget, and references to the earlier one become invalid.
    CWidgetTrend& MakeTrend(int defaultGroup = 0)
    {
        m_trend = std::make_unique<CWidgetTrend>(nullptr, defaultGroup);
        m_trend->resize(900, 400);
        m_trend->SetFrameMeter(m_meter.get());
        return *m_trend;
    }

    // The points of curve 0 that hold a value.
    int PlottedPoints(int curve = 0) const
    {
        const CChartData& data = m_trend->GetChart()->Data();
        int n = 0;
        // Points without a value are left out, so the result can be lower than GetPointCount().
        for (int p = 0; p < data.GetPointCount(); ++p)
            n += !data.IsNull(data.GetX(curve, p));
        return n;
    }

    // A box zoom with the mouse over the shown trend's chart.
    void ZoomBox()
    {
        m_trend->show();
        QCoreApplication::processEvents();
        CChart* chart = m_trend->GetChart();
        QWidget* plot = chart->Plot();
        const QRect graph = chart->GetGraphRect();
        auto mouse = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(pos), plot->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(plot, &e);
        };
        // The drag runs from (20, 20) to (220, 120) inside the graph, a box of 200 x 100 pixels.
        mouse(QEvent::MouseButtonPress, graph.topLeft() + QPoint(20, 20), Qt::LeftButton);
        mouse(QEvent::MouseMove, graph.topLeft() + QPoint(120, 80), Qt::LeftButton);
        // On release Qt reports the buttons still held, hence NoButton.
        mouse(QEvent::MouseButtonRelease, graph.topLeft() + QPoint(220, 120), Qt::NoButton);
    }

    // Selects a combo item as the user does.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so it is
        // emitted here.
        emit combo->activated(index);
    }

    CSimPeer m_sim;
    std::unique_ptr<CUSM> m_meter;
    std::unique_ptr<CWidgetTrend> m_trend;
    QStringList m_dialogs;
    std::function<int(QDialog&)> m_answer;
    ModalResponder m_previousModal;
};
