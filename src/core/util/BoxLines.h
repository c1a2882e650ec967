#pragma once
// A list for a message box: a box has no scroll bar, and a long list would push its button
// below the screen's edge.
#include <QStringList>

// Lines of a list a box shows at most; the rest is counted.
constexpr int BOX_LIST_LINES = 10;

// The first BOX_LIST_LINES lines, each ended by "\r\n", then "... und <n> weitere" for the
// lines left out.
QString ListForBox(const QStringList& lines);
