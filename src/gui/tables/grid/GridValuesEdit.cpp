// Writing a value typed into the values grid to the meter.
#include "gui/tables/grid/GridValues.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/WriteValue.h"
#include "core/platform/MessageBox.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"

void CGridValues::OnBeginEdit(int row, int column, bool*)
{
    if (column != VGC_VALUE)
        return;
    if (GetItemText(row, VGC_COORDINATE) == COORD_ARCHIVE_INTERVAL)
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s\n\n%s", LoadLangString(IDS_ARCHIVE_INTERVAL_CAPTION),
                          LoadLangString(IDS_ARCHIVE_INTERVAL_WARNING));
    m_editUsm = GetRowUsm(row);
    m_editDef = GetRowDefinition(row);
    m_editText = GetItemText(row, VGC_VALUE);
}

void CGridValues::OnEndEdit(int row, int column)
{
    if (column != VGC_VALUE || m_refilling)
        return;
    CUSM* meter = GetRowUsm(row);
    const Cusewert* def = GetRowDefinition(row);
    // The rows may have changed while the cell was edited.
    if (!meter || meter != m_editUsm || def != m_editDef)
        return;
    const QString text = GetItemText(row, VGC_VALUE);
    // Leaving a cell without changing it sends nothing: some writes, such as the archive
    // interval's, have effects in the meter even when the value stays.
    if (text == m_editText)
        return;
    // The level is checked again here, not only when the cell's state was set.
    if (!Cusewert::IsWritable(def, meter) || !WriteText(def, meter, text, &m_registrations, true, false, this))
        RestoreValueCell(row);
}

void CGridValues::RestoreValueCell(int row)
{
    CUSM* meter = GetRowUsm(row);
    if (!meter)
        return;
    const CMbRegisterSet set(m_registrations, meter->GetMaster());
    QString text;
    SetItemText(row, VGC_VALUE, Cusewert::ReadText(GetRowDefinition(row), text, meter, &set));
}
