#pragma once
// Where a meter's stored parameter file lives: the settings folder.
#include <QString>

class CUSM;

QString GetParCfgPath(const CUSM* meter);
