/*
 * Takes the values typed into the write grid from checking to writing: texts are parsed by their
 * catalogue definitions, the meter's present registers are read and compared, and the parameter
 * list goes to the writer dialog. The grid steps walk the rows through ForEachKnownRow, while the
 * write looks macros up itself and takes the texts from a separate set of edited rows. Plug-in
 * rows, edited rows and grid rows are matched by position alone, so all three must keep the same
 * order. CompareWithMeter relies on registers already read into the id, which
 * CheckMeterBeforeWrite sees to.
 */
#include "gui/config/vectorparam/VectorParamWrite.h"

#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/VectorparamTextIds.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/vectorparam/DlgVectorParam.h"
#include "gui/config/vectorparam/GridVectorParam.h"
#include "gui/ui/dialogs/ModalRunner.h"

#include <algorithm>
#include <functional>

namespace {

// Calls visit(row index, grid row, definition) for every row whose macro the meter knows.
void ForEachKnownRow(const CVectorRows& rows, const CGridVectorParam_WriteValues& grid,
                     const std::function<void(int, int, const Cusewert*)>& visit)
{
    // With one fixed heading row, index 0 is grid row 1 and index 4 is grid row 5. The definition
    // is looked up afresh on each walk, so it follows the catalogue version in force at that
    // moment.
    for (int i = 0; i < rows.Count(); ++i) {
        const int row = i + grid.GetFixedRowCount();
        if (const Cusewert* def = grid.GetDefinition(row))
            visit(i, row, def);
    }
}

// The catalogue's default of the definition, compared as registers: its text need not
// be written the way the value is shown ("300" against "300.00").
bool HoldsDefault(CUSM* meter, const Cusewert* def, const CMbRegisterSet& set)
{
    std::uint16_t current[kMaxRegisterCount] = {};
    std::uint16_t defaults[kMaxRegisterCount] = {};
    // The returned variant, not the definition passed in, tells how many registers the value
    // takes.
    const Cusewert* variant = def->ReadRegisters(meter, &set, current);
    // A value that cannot be read, has no default text or has one that does not parse counts as
    // not the default, so the user is asked before it is replaced.
    if (!variant || def->DefaultText().isEmpty() || !def->ParseToRegisters(meter, def->DefaultText(), defaults, true))
        return false;
    // Capped to the array size, as the count comes from the catalogue and the comparison must not
    // run past either array.
    const int count = std::min(variant->count, kMaxRegisterCount);
    return std::equal(current, current + count, defaults);
}

} // namespace

bool ValidateWriteValues(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid)
{
    // This text also serves as a marker: a comment that starts with it shows that an earlier check
    // rejected the row.
    const QString invalid = LoadLangString(IDS_INVALID_VALUE);
    bool all = true;
    // The walk goes on after a rejected value, so one pass marks every bad row.
    ForEachKnownRow(rows, grid, [&](int i, int row, const Cusewert* def) {
        const QString text = grid.GetItemText(row, CGridVectorParam::COLUMN_VALUE);
        QString notHeld;
        if (!TypedRegisters(def, meter, text, false, &notHeld)) {
            grid.SetItemImage(row, CGridVectorParam::COLUMN_STATUS, IDP_STATE_ALARM);
            grid.SetItemText(row, CGridVectorParam::COLUMN_COMMENT, Sprintf(u"%s – %s", invalid, notHeld));
            all = false;
        } else if (grid.GetItemText(row, CGridVectorParam::COLUMN_COMMENT).startsWith(invalid)) {
            // Reached just for rows marked here before. An accepted row with another comment, such
            // as the unit mismatch CompareWithMeter writes, keeps its cells.
            grid.SetItemText(row, CGridVectorParam::COLUMN_COMMENT, rows.Text(i, VP_FIELD_COMMENT));
            // Whatever the row's status was, a corrected value no longer counts as an error.
            const QString status = rows.Text(i, VP_FIELD_STATUS);
            // An empty status gives -1 and so no icon, the OK text the tick, and any other text,
            // even one that stood for an error, the triangle.
            grid.SetItemImage(row, CGridVectorParam::COLUMN_STATUS,
                              status.isEmpty() ? -1 : status == VP_STATUS_TEXT_OK ? IDP_STATE_OK : IDP_STATE_WARNING);
        }
    });
    grid.Refresh();
    return all;
}

bool CompareWithMeter(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid, CMbId& id)
{
    const CMbRegisterSet set(id, meter->GetMaster());
    bool all = true;
    ForEachKnownRow(rows, grid, [&](int i, int row, const Cusewert* def) {
        // The unit is worked out from the registers held in the set, so the values and unit
        // selectors must have been read into the id first.
        const QString unit = def->GetUnit(meter, &set);
        // The texts must match exactly: "kWh" against "KWH" counts as different.
        if (unit == rows.Text(i, VP_FIELD_UNIT))
            return;
        grid.SetItemImage(row, CGridVectorParam::COLUMN_STATUS, IDP_STATE_ALARM);
        grid.SetItemText(row, CGridVectorParam::COLUMN_COMMENT, Sprintf(LoadLangString(IDS_VP_UNITS_DIFFER), unit));
        all = false;
    });
    grid.Refresh();
    return all;
}

bool CheckMeterBeforeWrite(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid, QWidget* owner,
                           CMbId& id)
{
    // The meter may be identified anew while its values are read or the question stands:
    // what was checked by the definitions before is not written by another version's.
    const CUSMWerte* version = meter->GetUsmWerte();
    // A write before left its registrations: the values are read afresh.
    id.UnregisterAll();
    CMbRegisterSet set(id, meter->GetMaster());
    // Kept for the default check further down, which uses them after the version was found
    // unchanged.
    std::vector<const Cusewert*> defs;
    ForEachKnownRow(rows, grid, [&](int, int, const Cusewert* def) {
        defs.push_back(def);
        def->Register(meter, &set);
        // The unit can depend on a selector register, so that is read along with the value for
        // CompareWithMeter.
        if (const Cusewert* selector = def->GetUnitSelector(meter))
            selector->Register(meter, &set);
    });
    CDlgParReaderProgress progress(owner, id, meter);
    // The dialog's result and the version are tested together: after either failure the
    // registrations are dropped and no cell is touched.
    if (RunModal(progress) != IDOK || meter->GetUsmWerte() != version) {
        id.UnregisterAll();
        return false;
    }
    if (!CompareWithMeter(meter, rows, grid, id))
        return false;
    // With no known row the list is empty and all_of yields true, so no question is asked.
    if (std::all_of(defs.begin(), defs.end(), [&](const Cusewert* def) { return HoldsDefault(meter, def, set); }))
        return true;
    // The version is compared again after the answer, because the meter can change while the box
    // is open.
    return ShowMessageBoxFor(owner, MB_YESNO | MB_ICONQUESTION, u"%s", LoadLangString(IDS_VP_REPLACE_DATA)) == IDYES
           && meter->GetUsmWerte() == version;
}

EVectorWriteResult WriteVectorParameters(CUSM* meter, const CVectorRows& rows, const CVectorRows& edited,
                                         QWidget* owner, sParWriteMisses& misses)
{
    // Cleared first, so that an early return does not leave the misses of a previous write with
    // the caller.
    misses = {};
    CParProtCore::ParList list;
    for (int i = 0; i < rows.Count(); ++i) {
        const QString macro = rows.Text(i, VP_FIELD_NAME);
        // An unknown macro is skipped, but a known one whose value does not convert ends the call
        // before the writer exists, so no part of the list is sent.
        if (FindWriteDefinition(meter, macro)
            && !CParProtCore::AddParameter(list, meter, macro, edited.Text(i, VP_FIELD_VALUE)))
            return VP_WRITE_NOT_STARTED;
    }
    CDlgParWriter writer(owner, meter);
    writer.SetParameters(meter, list, LoadLangString(IDS_VP_CAPTION), EAct::VectorParametrisation);
    writer.RequireOpenSwitch();
    writer.DoModal();
    misses = writer.GetMisses();
    if (writer.WasCompleted())
        return VP_WRITE_DONE;
    // Leaving the dialog without starting gives VP_WRITE_NOT_STARTED; a write that began but was
    // not completed gives VP_WRITE_INCOMPLETE.
    return writer.WasStarted() ? VP_WRITE_INCOMPLETE : VP_WRITE_NOT_STARTED;
}

std::vector<sVectorWriteItem> WrittenItems(const CVectorRows& rows, const CGridVectorParam_WriteValues& grid)
{
    std::vector<sVectorWriteItem> items;
    ForEachKnownRow(rows, grid, [&](int i, int row, const Cusewert* def) {
        // The value is the text in the grid, with the user's edits, while the unit comes from the
        // plug-in's row.
        items.push_back({def, grid.GetItemText(row, CGridVectorParam::COLUMN_VALUE), rows.Text(i, VP_FIELD_UNIT)});
    });
    return items;
}
