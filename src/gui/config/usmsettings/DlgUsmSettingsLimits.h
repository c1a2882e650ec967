#pragma once
// The limits page of the meter settings: per diagnosis value a "used" box with its warning
// and alarm limits (and a target for profile factor and symmetry). Below the Configurator
// level the page only shows them.
#include "core/config/usmsettings/LimitEntries.h"
#include "gui/config/usmsettings/UsmSettingsChildDialog.h"

#include <array>

class CSparkCheckBox;
class CSparkColorEdit;

class CDlgUsmSettingsLimits : public CUsmSettingsChildDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 612;

    explicit CDlgUsmSettingsLimits(QWidget* parent);

    void ShowSettings(const sUsmSettings& record, CUSM* meter) override;
    int ValidateToRecord(sUsmSettings& record, bool ask) override;
    void RecordToControls(const sUsmSettings& record);

    // The edit of a number in USM_LIMIT_KEYS order, and a row's box.
    CSparkColorEdit* Edit(int index) const { return m_edits[static_cast<std::size_t>(index)]; }
    CSparkCheckBox* UsedBox(int row) const { return m_used[static_cast<std::size_t>(row)]; }
    bool IsEditable() const { return m_editable; }

private:
    void OnUsedBox(int row);
    sLimitEntries Entries() const;

    std::array<CSparkColorEdit*, USM_LIMIT_COUNT> m_edits{};
    std::array<CSparkCheckBox*, USM_LIMIT_ROWS> m_used{};
    bool m_editable = false;
};
