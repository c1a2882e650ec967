#pragma once
// The speed-of-sound inspection as the menu reaches it. Minimal until the inspection
// exists: it says that it is not available yet.
class CUSM;
class QWidget;

// Runs the inspection of the meter: wizard, reference data, report.
void RunInspection(QWidget* parent, CUSM* meter);
