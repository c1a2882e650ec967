#pragma once
// The tab control of the meter settings with its three pages, which it creates and owns.
#include "gui/ui/controls/SparkTabCtrl.h"

#include <array>
#include <vector>

class CDlgUsmSettingsAdvanced;
class CDlgUsmSettingsLimits;
class CDlgUsmSettingsModbus;
class CUsmSettingsChildDialog;
struct sSerialPortItem;

class CUsmSettingsTab : public CSparkTabCtrl
{
    Q_OBJECT
public:
    enum { PAGE_MODBUS = 0, PAGE_LIMITS = 1, PAGE_ADVANCED = 2, PAGE_COUNT = 3 };
    static constexpr int IDC_TAB = 1000;

    // ports: what the connection page offers (the system's ports unless given).
    explicit CUsmSettingsTab(QWidget* parent, const std::vector<sSerialPortItem>* ports = nullptr);

    CUsmSettingsChildDialog* Page(int index) const { return m_pages[static_cast<std::size_t>(index)]; }
    CUsmSettingsChildDialog* ShownPage() const { return Page(GetCurSel()); }
    CDlgUsmSettingsModbus* ModbusPage() const { return m_modbus; }
    CDlgUsmSettingsLimits* LimitsPage() const { return m_limits; }
    CDlgUsmSettingsAdvanced* AdvancedPage() const { return m_advanced; }
    // The title of a page, in the current language.
    static QString PageTitle(int index);

private:
    CDlgUsmSettingsModbus* m_modbus;
    CDlgUsmSettingsLimits* m_limits;
    CDlgUsmSettingsAdvanced* m_advanced;
    std::array<CUsmSettingsChildDialog*, PAGE_COUNT> m_pages;
};
