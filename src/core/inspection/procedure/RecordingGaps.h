#pragma once
// The seconds of a recording in which the meter gave no data: a lost link leaves rows of
// nothing but missing values, and a report made from such a recording judges fewer seconds
// than its times say.
class CUsmValueTable;

// The samples in which none of the meter's cyclic values (the computed ones aside, which
// may carry an average over a gap) has a value.
int SecondsWithoutData(const CUsmValueTable& log);
