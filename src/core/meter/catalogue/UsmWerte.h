#pragma once
// One catalogue version: the definitions of one version file in coordinate order, with the
// header texts and path bindings of its menus.
#include "core/meter/catalogue/CatalogueTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CCacheWriter;
class Cusewert;

class CUSMWerte : public std::vector<Cusewert*>
{
public:
    CUSMWerte(int number, const QString& file) : versionNumber(number), filePath(file) {}

    int versionNumber;
    QString filePath;
    std::uint32_t versionBit = 0;
    QStringList headers[kLanguageCount];            // by menu index
    std::vector<bool> headerOverlaid[kOverlayCount]; // Russian, Polish, Spanish; by menu index
    std::vector<std::uint8_t> pathNumbers;           // by menu index: 0 none, 1..8 path

    Cusewert* FindByMacro(const QString& macro) const;
    // The 0-based path of the menu, -1 for a menu without path or beyond the stored ones.
    int GetMenuPath(const QString& letters) const;
    // Sets a header text (growing the arrays as needed).
    void SetHeader(int language, int menuIndex, const QString& text);
    void SetPathNumber(int menuIndex, int path);
    void WriteCacheRecord(CCacheWriter& out) const;
};

// Menu index of coordinate letters: A = 0 .. Z = 25, AA = 26 .. ZZ = 701; -1 when malformed.
int CoordinateLettersToIndex(const QString& letters);
bool StringArraysDiffer(const QStringList& a, const QStringList& b);
int CompareCoordinates(const Cusewert* a, const Cusewert* b);
int CompareVersionsDescending(int first, int second);
