#pragma once
// Screen 5, "Rohdaten": the raw ultrasonic signals of the frame's meter in the raw-signal
// chart with the path selector in a fixed left pane; the raw-data panel supplies both and
// the title line's commands. Above the selector, the meter's
// raw-data type and sub-type ("RawDataTypeSelect", "RawDataSubType") are read once a
// second and written when the user leaves their control after changing it.
#include "core/meter/modbus/MbId.h"
#include "gui/mainwindow/screens/Screen.h"

#include <QBasicTimer>
#include <QRect>

class CSparkColorCombo;
class CSparkColorEdit;
class CRawDataPanel;
class CUSM;
class CWidgetPERawData;
class CWidgetRawDataSelector;
class Cusewert;

class CScreenRawData : public CScreen
{
    Q_OBJECT
public:
    // The pane's narrowest width; it grows to show the two controls' labels and texts whole.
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
    CWidgetRawDataSelector* GetSelector() const;
    CWidgetPERawData* GetChart() const;
    CRawDataPanel* GetPanel() const { return m_panel; }
    // The two values: read when the registration set reports fresh data.
    void Poll();

    // The meter's raw-data type and sub-type; null where its catalogue version has none.
    struct sDefinitions
    {
        const Cusewert* type = nullptr;
        const Cusewert* subType = nullptr;
    };
    static sDefinitions LookUpDefinitions(CUSM* meter);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void OnIconButton(int iconId) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    void OnMeterChanged();
    // The kind's and direction's definitions of the meter's catalogue version, registered for
    // reading; the controls shown only where the version has both.
    void LookUpKindAndDirection();
    // The combo's items in the language now chosen, the selection kept; the pane and its
    // controls laid out for the new texts.
    void OnLanguageChanged();
    // As wide as the labels and the longest item of each control need in this language.
    int NeededPaneWidth() const;
    void UpdateWriteAccess();
    bool HasDefinitions() const { return m_typeDef && m_subTypeDef; }
    // Writes the control's text when the user changed it from what the screen last put there.
    void WriteControl(const Cusewert* def, QWidget* control, QString& shown, bool& guard);
    // Returns the left edge of the buttons and texts drawn.
    int DrawTitleButtons(CScreenDC& dc, QPoint button);
    // The imported file's name and comment, ending before right.
    void DrawFileInfo(CScreenDC& dc, int right);

    // Supplies the chart and the selector, which stand on the screen; the panel stays hidden.
    CRawDataPanel* m_panel;
    CWidgetPERawData* m_chart;
    CWidgetRawDataSelector* m_selector;
    CSparkColorCombo* m_type;
    CSparkColorEdit* m_subType;
    CMbId m_set;
    const Cusewert* m_typeDef = nullptr;
    const Cusewert* m_subTypeDef = nullptr;
    CUSM* m_meter = nullptr;
    QBasicTimer m_poll;
    // What the screen last put into each control, or wrote from it.
    QString m_typeShown;
    QString m_subTypeShown;
    bool m_writingType = false;
    bool m_writingSubType = false;
    // Where the count of saved files stands while the autosave mode runs.
    QRect m_autosaveIndicator;
};
