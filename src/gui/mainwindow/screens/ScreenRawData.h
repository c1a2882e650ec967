#pragma once
// Screen 5, "Rohdaten": the raw ultrasonic signals of the frame's meter in the raw-signal
// chart with the path selector in a fixed left pane. Above the selector, the meter's
// raw-data type and sub-type ("RawDataTypeSelect", "RawDataSubType") are read once a
// second and written when the user leaves their control.
#include "core/meter/modbus/MbId.h"
#include "gui/mainwindow/screens/Screen.h"

#include <QBasicTimer>

class CSparkColorCombo;
class CSparkColorEdit;
class CUSM;
class CWidgetSlot;
class Cusewert;

class CScreenRawData : public CScreen
{
    Q_OBJECT
public:
    static constexpr int PANE_WIDTH = 240;
    static constexpr int IDC_CHART = 1390;
    static constexpr int IDC_SELECTOR = 1391;
    static constexpr int IDC_TYPE = 1392;
    static constexpr int IDC_SUBTYPE = 1393;
    static constexpr int POLL_MS = 1000;

    explicit CScreenRawData(QWidget* parent = nullptr);
    ~CScreenRawData() override;

    void RecalcLayout() override;

    CUSM* GetMeter() const { return m_meter; }
    CSparkColorCombo* GetTypeCombo() const { return m_type; }
    CSparkColorEdit* GetSubTypeEdit() const { return m_subType; }
    QWidget* GetSelector() const;
    QWidget* GetChart() const;
    // The two values: read when the registration set reports fresh data.
    void Poll();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    void OnMeterChanged();
    void UpdateWriteAccess();
    bool HasDefinitions() const { return m_typeDef && m_subTypeDef; }
    void WriteControl(const Cusewert* def, QWidget* control, bool& guard);

    CWidgetSlot* m_chart;
    CWidgetSlot* m_selector;
    CSparkColorCombo* m_type;
    CSparkColorEdit* m_subType;
    CMbId m_set;
    const Cusewert* m_typeDef = nullptr;
    const Cusewert* m_subTypeDef = nullptr;
    CUSM* m_meter = nullptr;
    QBasicTimer m_poll;
    bool m_writingType = false;
    bool m_writingSubType = false;
};
