/*
 * Picks the title of a value list or plot definition for the user-interface language, carries its
 * five titles to and from XML attributes, and tells predefined lists from the others. Reading and
 * writing loop over one table that pairs each suffix with its field, so a title is written under
 * the name it is read from.
 */
#include "core/tables/lists/ListHead.h"

#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/util/Xml.h"

#include <QByteArray>

namespace {

// The language titles in the order of their attribute suffixes.
struct sLanguageTitle
{
    const char* suffix;
    QString sListHead::*field;
};
// A further language needs a row here and also a case in GetTitle, which does not use this table.
constexpr sLanguageTitle LANGUAGE_TITLES[] = {{"", &sListHead::title},
                                              {"_de", &sListHead::titleDe},
                                              {"_ru", &sListHead::titleRu},
                                              {"_pl", &sListHead::titlePl},
                                              {"_es", &sListHead::titleEs}};

} // namespace

QString sListHead::GetTitle() const
{
    // Stays null for a language without a case below, which then gets the default title.
    const QString* byLanguage = nullptr;
    switch (UiLanguage()) {
    case LANG_DE:
        byLanguage = &titleDe;
        break;
    case LANG_RU:
        byLanguage = &titleRu;
        break;
    case LANG_PL:
        byLanguage = &titlePl;
        break;
    case LANG_ES:
        byLanguage = &titleEs;
        break;
    default:
        break;
    }
    return byLanguage && !byLanguage->isEmpty() ? *byLanguage : title;
}

void sListHead::ReadTitles(const xmlNode* element, const char* base)
{
    for (const sLanguageTitle& t : LANGUAGE_TITLES)
        this->*t.field = XmlGetAttr(element, QByteArray(base).append(t.suffix).constData());
}

void sListHead::WriteTitles(xmlNode* element, const char* base) const
{
    for (const sLanguageTitle& t : LANGUAGE_TITLES)
        XmlAddAttr(element, QByteArray(base).append(t.suffix).constData(), this->*t.field);
}

// A null list counts as not predefined.
bool IsPredefinedList(const sListHead* list)
{
    return list && list->kind == LIST_PREDEFINED;
}
