#pragma once
// One cell of the program's grid and the defaults that cells without their own settings
// take.
#include "core/platform/Colour.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

constexpr COLORREF CLR_DEFAULT = 0xFFFFFFFF; // "use the default cell's colour"
constexpr unsigned GVIS_READONLY = 0x0001;   // cell state: not editable

struct sGridCell
{
    QString text;
    std::intptr_t data = 0;
    unsigned state = 0;
    unsigned format = 0;          // DrawText flags; 0 = the default cell's
    COLORREF back = CLR_DEFAULT;
    COLORREF fore = CLR_DEFAULT;
    int image = -1;               // PNG id drawn at the cell's left, -1 none
    QStringList comboOptions;     // non-empty: edited with a drop-down list
};

// What a fixed or a normal cell looks like unless it says otherwise.
struct sGridDefaultCell
{
    static constexpr int kDefaultMargin = 4;

    COLORREF back = 0xFFFFFF;
    COLORREF fore = 0x000000;
    QFont font;
    int height = 30;
    unsigned format = 0;
    int margin = kDefaultMargin; // pixels between the cell's edges and its picture and text
};
