#pragma once
// The steps of writing the vector parametrisation into a meter, on the write grid and the
// rows the plug-in gave (data row i + 1 of the grid shows row i). Rows whose macro the
// meter does not know are left out of every step.
#include "core/config/vectorparam/VectorParamFiles.h"
#include "gui/config/DlgParWriter.h"

class CGridVectorParam_WriteValues;
class CMbId;
class CUSM;
class QWidget;

// Results of WriteVectorParameters.
enum EVectorWriteResult { VP_WRITE_NOT_STARTED = 0, VP_WRITE_INCOMPLETE = 1, VP_WRITE_DONE = 2 };

// Every value of the grid parsed by its definition: a rejected one gets the cross and the
// comment "ungültiger Wert", with the reason when the meter cannot hold the number as typed;
// an accepted one that had that comment gets its row's comment and status back. True when
// every value is accepted.
bool ValidateWriteValues(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid);
// Reads the meter's current values and unit selectors into id with the progress dialog,
// compares the units, and asks before replacing values that are not all the catalogue's
// defaults. True when writing may go on; the registrations then stay in id. False when the
// meter's catalogue version changed meanwhile: the values were checked by the old one's.
bool CheckMeterBeforeWrite(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid, QWidget* owner,
                           CMbId& id);
// The meter's unit of every value (read into id) against the row's unit: a different one
// gets the cross and "Einheiten sind unterschiedlich (USM [<unit>]  )". True when all agree.
bool CompareWithMeter(CUSM* meter, const CVectorRows& rows, CGridVectorParam_WriteValues& grid, CMbId& id);
// The values of the edited rows (field 1) under the rows' macros through the parameter
// writer, which asks the calibration switch again at Start. Nothing is written when a value
// cannot be converted. Done only when the meter acknowledged every value; misses names the
// others.
EVectorWriteResult WriteVectorParameters(CUSM* meter, const CVectorRows& rows, const CVectorRows& edited,
                                         QWidget* owner, sParWriteMisses& misses);
// The values in the grid as the files list them.
std::vector<sVectorWriteItem> WrittenItems(const CVectorRows& rows, const CGridVectorParam_WriteValues& grid);
