#pragma once
// The speed-of-sound inspection as the menu reaches it ("Prüfung durchführen").
class CUSM;
class QWidget;

// Runs the inspection of the meter: the wizard's pages over the parent's window, the log,
// the speed of sound, the PDF report (opened when written) and the log file.
void RunInspection(QWidget* parent, CUSM* meter);
