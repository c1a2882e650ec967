#pragma once
// The meter settings: the site's meters in a list with Add, Delete, Rename, the moves,
// Import and Export of the whole site file, and the selected meter's settings on three
// pages. The shown page is checked and applied whenever the user leaves it (another tab,
// another row, Add, Export) or presses OK or Apply: a changed meter is updated at once, a
// new row becomes a meter. Cancel drops only what the shown page holds unapplied.
#include "gui/ui/dialogs/DlgBase.h"
#include "core/meter/usm/UsmSettings.h"

#include <vector>

class CSparkButton;
class CSparkHoverList;
class CSparkStatic;
class CUSM;
class CUsmSettingsTab;
struct sSerialPortItem;

class CDlgUsmSettings : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 610;
    static constexpr int IDC_LIST = 1075, IDC_NAME = 1414, IDC_TOP = 1113, IDC_UP = 1411, IDC_DOWN = 1412,
                         IDC_END = 1111, IDC_ADD = 1002, IDC_DELETE = 1006, IDC_RENAME = 5, IDC_IMPORT = 1371,
                         IDC_EXPORT = 1322, IDC_APPLY = 6;

    // preselected: the meter shown first (none: the first row). ports: what the connection
    // page offers (the system's ports unless given).
    explicit CDlgUsmSettings(QWidget* parent, CUSM* preselected = nullptr,
                             const std::vector<sSerialPortItem>* ports = nullptr);
    ~CDlgUsmSettings() override;

    // When the dialog opens, a box tells why the preselected meter cannot be connected.
    void SetExplainConnection(bool explain) { m_explain = explain; }
    // Checks the shown page and applies it; false to stay where the user is.
    bool ApplyChanges(bool ask);

    void OnAdd();
    void OnDelete();
    void OnRename();
    void OnExport();
    void OnImport();
    void OnApply();
    void MoveMeter(int from, int to);
    void OnMoveToTop();
    void OnMoveUp();
    void OnMoveDown();
    void OnMoveToEnd();

    CSparkHoverList* List() const { return m_list; }
    CUsmSettingsTab* Tab() const { return m_tab; }
    CSparkButton* Button(int id) const;
    // The meter of a row; null for the row not created yet.
    CUSM* RowMeter(int row) const;
    const sUsmSettings& WorkingRecord() const { return m_record; }
    QString GetShownName() const;

    bool OnInitDialog() override;
    void accept() override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Why the meter's connection settings cannot be used; empty when they can.
    static QString ConnectionProblem(const CUSM* meter);
    void MakeLayout();
    void AddSeparators();
    void FillMeterList();
    bool OnListMessage(QEvent* e);
    bool OnListQuery(int row);
    void OnListClicked();
    void OnTabSelChanging(bool* allow);
    void OnTabSelChanged(int index);
    void UpdateCaption();
    void ShowRecord();
    void UpdateDeleteButton();
    // True, and the user told which, when a dialog besides this one waits for the user: what
    // runs behind it may hold a meter, which must not be deleted or replaced under it.
    bool RefuseWhileDialogsWait();
    void AddRow(int index, const QString& text, CUSM* meter);
    QStringList RowTexts() const;

    CSparkHoverList* m_list;
    CSparkStatic* m_name;
    CUsmSettingsTab* m_tab;
    CUSM* m_preselected;
    sUsmSettings m_record;
    bool m_listReady = false;
    bool m_changesAllowed = false; // the level and the site allow changing the meter list
    bool m_explain = false;
    bool m_explained = false;
};
