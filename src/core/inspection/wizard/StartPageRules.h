#pragma once
// The start page's decisions that need no window: the continue button's caption and the
// text of the meter's AGA 10 status.
#include <QString>

// "AGA10 Messwerte..." when the program calculates the speed of sound (the gas page
// follows); otherwise "Prüfung durchführen!" for a new log, "Prüfprotokoll erzeugen!" for
// an existing one.
QString StartPageContinueCaption(int sosSource, int logMode);

// The texts of the set bits of the meter's AGA 10 status, comma-separated in bit order; a
// set bit that has no text shows the formatted status value instead of the list.
QString Aga10StatusBitsText(unsigned status, const QString& formattedStatus);
