/*
 * Holds the lookups of one catalogue version and the ordering of its definitions. Header texts and
 * path numbers are kept by menu index, which CoordinateLettersToIndex derives from the coordinate
 * letters; GetMenuPath and CompareCoordinates both build on it. The setters grow their arrays on
 * demand, so menus may arrive in any order.
 */
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/catalogue/Usewert.h"

Cusewert* CUSMWerte::FindByMacro(const QString& macro) const
{
    for (Cusewert* def : *this) {
        if (def->macro == macro)
            return def;
    }
    return nullptr;
}

int CUSMWerte::GetMenuPath(const QString& letters) const
{
    const int index = CoordinateLettersToIndex(letters);
    if (index < 0 || index >= static_cast<int>(pathNumbers.size()))
        return -1;
    // A stored 0 means no path and so becomes -1; path 8 becomes 7.
    return pathNumbers[static_cast<size_t>(index)] - 1;
}

void CUSMWerte::SetHeader(int language, int menuIndex, const QString& text)
{
    QStringList& list = headers[language];
    while (list.size() <= menuIndex)
        list.append(QString());
    list[menuIndex] = text;
}

void CUSMWerte::SetPathNumber(int menuIndex, int path)
{
    if (pathNumbers.size() <= static_cast<size_t>(menuIndex))
        pathNumbers.resize(static_cast<size_t>(menuIndex) + 1, 0);
    pathNumbers[static_cast<size_t>(menuIndex)] = static_cast<std::uint8_t>(path);
}

int CoordinateLettersToIndex(const QString& letters)
{
    auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (letters.size() == 1 && upper(letters[0]))
        return letters[0].unicode() - 'A';
    // 1729 is 26 * 65 + 65 - 26, with 65 the code of 'A': AA gives 1755 - 1729 = 26, directly
    // after Z.
    if (letters.size() == 2 && upper(letters[0]) && upper(letters[1]))
        return 26 * letters[0].unicode() + letters[1].unicode() - 1729;
    return -1;
}

bool StringArraysDiffer(const QStringList& a, const QStringList& b)
{
    return a != b;
}

int CompareCoordinates(const Cusewert* a, const Cusewert* b)
{
    const int ia = CoordinateLettersToIndex(a->coordLetters);
    const int ib = CoordinateLettersToIndex(b->coordLetters);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    if (a->coordNumber != b->coordNumber)
        return a->coordNumber < b->coordNumber ? -1 : 1;
    return 0;
}

int CompareVersionsDescending(int first, int second)
{
    return second - first;
}
