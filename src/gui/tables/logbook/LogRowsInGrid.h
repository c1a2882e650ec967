#pragma once
// Puts the body rows of a shown log into a grid below its fixed rows: texts, the colour of
// a cell that names something unknown, what the parameter log and the archives keep as
// cell data, and the rows a filter hides.
class CGridCtrl;
class CLogTable;

constexpr int LOG_ROW_HEIGHT = 28;

void ShowLogRows(CGridCtrl& grid, const CLogTable& table);
