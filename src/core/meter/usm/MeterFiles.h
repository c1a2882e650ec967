#pragma once
// The files kept per meter under its name in the settings folder ("<meter>.ref.csv",
// "<meter>_isp.xml", "<meter>.par.cfg") follow the meter when it gets a new name. Meters of
// the same name on two sites share them, so a file of the new name may be another meter's.
#include <QString>

// Moves the meter's file from to its new name; nothing to do when from is not there. A file
// at to is never replaced: false, with the sentence for the user (both names and why) in
// refusal when given, and the file stays where it was.
bool MoveMeterFile(const QString& from, const QString& to, QString* refusal = nullptr);
