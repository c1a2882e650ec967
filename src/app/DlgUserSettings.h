#pragma once
// The program options dialog: one tab page with the options that belong to no meter. OK
// reads the page, checks the folder and applies the options at once.
#include "ui/dialogs/DlgBase.h"
#include "ui/dialogs/DlgChild.h"

#include <QTabWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

struct sUserOptions
{
    QString userDataDir;
    int startScreen = 1;
    int language = 0;
    bool tooltips = false;
    bool modbusColumn = false;
    bool advancedMode = false;
    bool useMacroForFiltering = false;
    bool rememberUdLast = false;
    bool enableDdeServer = false;
    bool alwaysThisSite = false;
    bool useLowResolutionGfx = false;
    bool useFilterOnLogExport = false;
    int csvSeparator = 0;    // 0 ';', 1 TAB
    int csvDecimalPoint = 0; // 0 '.', 1 ','
};

// The page with the options' controls.
class CDlgUsr : public CDlgChild
{
    Q_OBJECT
public:
    static constexpr int IDD = 104;
    enum : int {
        IDC_START_SCREEN = 1001,
        IDC_LANGUAGE = 1003,
        IDC_USERDATA_DIR = 1007,
        IDC_BROWSE = 1009,
        IDC_TOOLTIPS = 1014,
        IDC_ADVANCED_MODE = 1015,
        IDC_MODBUS_COLUMN = 1016,
        IDC_CSV_SEPARATOR = 1061,
        IDC_CSV_DECIMAL_POINT = 1062,
        IDC_REMEMBER_FOLDER = 1329,
        IDC_MACRO_FILTER = 1407,
        IDC_DDE_SERVER = 1412,
        IDC_ALWAYS_THIS_SITE = 1415,
        IDC_LOW_RESOLUTION = 1710,
        IDC_LOG_EXPORT_FILTER = 1713,
    };

    explicit CDlgUsr(QWidget* parent = nullptr);

    QLineEdit* m_folder;
    QPushButton* m_browse;
    QComboBox* m_startScreen;
    QComboBox* m_language;
    QComboBox* m_csvSeparator;
    QComboBox* m_csvDecimalPoint;
    QCheckBox* m_remember;
    QCheckBox* m_tooltips;
    QCheckBox* m_modbusColumn;
    QCheckBox* m_advancedMode;
    QCheckBox* m_macroFilter;
    QCheckBox* m_dde;
    QCheckBox* m_alwaysThisSite;
    QCheckBox* m_lowResolution;
    QCheckBox* m_logExportFilter;

    void SetTexts();
    void OnBrowseFolder();

protected:
    bool event(QEvent* e) override;

private:
    void Fill();
    QLabel* AddRow(unsigned textId, QWidget* control, QWidget* second = nullptr);

    std::vector<std::pair<QLabel*, unsigned>> m_labels;
};

class CSettingsTab : public QTabWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_TAB = 1000;
    explicit CSettingsTab(QWidget* parent = nullptr);
    CDlgUsr* Page() const { return m_page; }

private:
    CDlgUsr* m_page;
};

class CDlgUserSettings : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 102;

    explicit CDlgUserSettings(QWidget* parent = nullptr);

    CDlgUsr* Page() const { return m_tab->Page(); }
    // The page into the record; false when the folder is not usable.
    bool ReadOptions(sUserOptions& options);
    // The record into the application, then WM_APP_OPTIONS_CHANGED; false (nothing
    // applied) when the user-data folder cannot be made.
    bool ApplyOptions(const sUserOptions& options);
    void UpdateCaption(int page);

    void accept() override;

    // Where the low-resolution flag is kept: under "Layers", named by the program file.
    // Tests give a store of their own; null: the user's default store.
    static void SetCompatStore(QSettings* store);

protected:
    bool event(QEvent* e) override;

private:
    void SetTexts();
    void WriteCompatFlag(bool lowResolution);

    CSettingsTab* m_tab;
};
