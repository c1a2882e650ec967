#pragma once
// The program options dialog: one tab page with the options that belong to no meter. OK
// reads the page, checks the folder and applies the options at once.
#include "gui/app/options/DlgUsr.h"
#include "gui/app/options/SettingsTab.h"
#include "gui/ui/dialogs/DlgBase.h"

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

    bool operator==(const sUserOptions&) const = default;
};

class CDlgUserSettings : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 102;

    explicit CDlgUserSettings(QWidget* parent = nullptr);

    CDlgUsr* Page() const { return m_tab->Page(); }
    // The page into the record; false when the user changed the folder to one not usable.
    bool ReadOptions(sUserOptions& options);
    // The options the user changed from what the page showed at the start into the
    // application (another window may have changed the others since), then
    // WM_APP_OPTIONS_CHANGED; with none changed nothing is done. False (nothing applied)
    // when a changed user-data folder cannot be made.
    bool ApplyOptions(const sUserOptions& options);
    void UpdateCaption(int page);

    void accept() override;

protected:
    bool event(QEvent* e) override;

private:
    void SetTexts();
    sUserOptions PageOptions() const;

    CSettingsTab* m_tab;
    sUserOptions m_shown;
};
