#pragma once
// Screen 6, "Logs": one log of the frame's meter at a time in the logs grid, the kind
// chosen in the list of log kinds in the left pane, with filter edits for the meter
// history and date pickers for the archives above the grid.
#include "gui/mainwindow/screens/Screen.h"

#include <array>

class CSparkColorEditWithPng;
class CWidgetSlot;
class QDateTimeEdit;

class CScreenLogs : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_GRID = 1039;
    static constexpr int IDC_FROM = 1398;
    static constexpr int IDC_TO = 1400;
    static constexpr std::array<int, 3> IDC_FILTERS = {1394, 1395, 1396};

    // Log kinds: 0 meter history, 1 parameter log, 2 event log, 3 Modbus messages,
    // 4 substitute values, 5 period, 6 day and 7 month archive, 8 none.
    enum EKind { KIND_HISTORY = 0, KIND_MODBUS = 3, KIND_PERIOD = 5, KIND_MONTH = 7, KIND_NONE = 8 };

    explicit CScreenLogs(QWidget* parent = nullptr);

    void RecalcLayout() override;
    void WriteSettings(xmlNode* element) override;
    void ReadSettings(const xmlNode* element) override;

    int GetKind() const { return m_kind; }
    QWidget* GetList() const;
    QWidget* GetGrid() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    // The controls of the settings in their order: the three filter edits, from, to.
    std::array<QWidget*, 5> SettingControls() const;

    CWidgetSlot* m_list;
    CWidgetSlot* m_grid;
    std::array<CSparkColorEditWithPng*, 3> m_filters{};
    QDateTimeEdit* m_from;
    QDateTimeEdit* m_to;
    int m_kind = KIND_NONE;
};
