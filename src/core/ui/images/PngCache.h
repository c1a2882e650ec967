#pragma once
// The process-wide icon cache: pictures are decoded on first use and kept, premultiplied,
// until the program ends or ReleasePng drops one. User-interface thread only.
#include "core/platform/Colour.h"

#include <QRegion>
#include <QSize>

class QPainter;
struct tagPNGINFO;

// The cached picture of an id, decoding it on first use; null when it cannot be loaded
// (nothing is cached then).
const tagPNGINFO* GetCachedPng(int id);

// Each draws nothing and returns false for an id without a loadable picture.
bool DrawPng(QPainter& painter, int x, int y, int id);
bool DrawPngPart(QPainter& painter, int x, int y, int id, int cx, int cy, int srcX, int srcY);
bool DrawPngTinted(QPainter& painter, int x, int y, int id, COLORREF colour);

// 0 x 0 for an id without a loadable picture.
QSize GetPngSize(int id);
// The visible pixels of the picture (alpha above 0); empty without a picture.
QRegion GetPngRegion(int id);
// Drops a picture from the cache; a later use loads it again.
void ReleasePng(int id);
