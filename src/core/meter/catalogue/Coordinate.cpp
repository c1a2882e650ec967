/*
 * Builds a coordinate label from its letters and number, joined by a hyphen.
 */
#include "core/meter/catalogue/Coordinate.h"
#include "core/platform/Format.h"

QString FormatCoordinate(const QString& letters, int number)
{
    return SprintfC(u"%s-%d", letters, number);
}
