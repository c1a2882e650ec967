#pragma once
// The rows of the two logs the program keeps itself: the meter history file and the
// communication log, all meters, oldest first.
class CLogTable;

// Time re-formatted from the file's ISO form into the locale's, meter, operator, message.
void FillHistoryRows(CLogTable& table);
// Time in the locale's form, meter, text.
void FillCommLogRows(CLogTable& table);
