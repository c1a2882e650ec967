#pragma once
// Where a meter's inspection settings live: the settings folder.
#include <QString>

class CUSM;

QString GetIspFilePath(const CUSM* meter);
