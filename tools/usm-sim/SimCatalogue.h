#pragma once
// Fills the simulator's register map from a catalogue version file in its readable source
// form (CTSv1, 19 columns separated by ';'): every value definition becomes a value of the
// map, encoded by its type, moving like a live meter where its name says what it measures.
#include "SimRegisterMap.h"

#include <QString>

// Adds the catalogue's values; registers the map already covers keep their values, so
// the map's fixed points win. The catalogue version register takes the version number of
// the file name (USM_150.txt: 150). Returns false with a message on an unreadable file or
// a line that is not 19 columns.
bool LoadSimCatalogue(const QString& path, CSimRegisterMap& map, QString* error);
