// Every language is complete in the catalogue we ship: each version's Russian, Polish and
// Spanish overlays give every value, menu heading, description, unit and enumeration text of
// that version a text of their own, and units read in the language's script. The files are
// read as the program reads them: the scrambled files the build puts beside it, through the
// catalogue loader, one version at a time (a definition shared by several versions would
// otherwise show the texts of another version's overlay).
#include "CatalogueTestSupport.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"

#include <QChar>
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <set>

namespace {

constexpr unsigned kRu = 1u << LANG_RU;
constexpr unsigned kPl = 1u << LANG_PL;
constexpr unsigned kEs = 1u << LANG_ES;

// English texts that rightly stay as they are in some languages.
struct sKept
{
    std::initializer_list<const char16_t*> english;
    unsigned languages;
    const char* reason;
};
const sKept kKeptAsTheyAre[] = {
    {{u"Modbus"}, kRu | kPl | kEs, "the name of a protocol"},
    {{u"Gas"}, kEs, "the Spanish word for gas is the English one"},
    {{u"5 min", u"15 min", u"30 min", u"60 min"}, kPl | kEs, "durations: Polish and Spanish write the minute as min"},
};

const char* const kOverlayNames[kOverlayCount] = {"ru", "pl", "es"};

bool Kept(const QString& english, int language)
{
    for (const sKept& kept : kKeptAsTheyAre) {
        if (!(kept.languages & (1u << language)))
            continue;
        for (const char16_t* text : kept.english) {
            if (english == QStringView(text))
                return true;
        }
    }
    return false;
}

QChar::Script ScriptOf(int language)
{
    return language == LANG_RU ? QChar::Script_Cyrillic : QChar::Script_Latin;
}

bool HasLetterOf(const QString& text, QChar::Script script)
{
    return std::any_of(text.begin(), text.end(), [script](QChar c) { return c.isLetter() && c.script() == script; });
}

bool OnlyLettersOf(const QString& text, QChar::Script script)
{
    return std::all_of(text.begin(), text.end(), [script](QChar c) { return !c.isLetter() || c.script() == script; });
}

// The problems of one version in one overlay language, and how many texts were checked.
struct sCoverage
{
    int language = LANG_RU;
    int checked = 0;
    QStringList problems;

    // A text the overlay gave: its own, not the English one, in the language's script.
    void Text(const QString& what, bool given, const QString& english, const QString& text)
    {
        ++checked;
        if (!given)
            problems << QStringLiteral("%1: not in the overlay").arg(what);
        else if (!Kept(english, language) && (text == english || !HasLetterOf(text, ScriptOf(language))))
            problems << QStringLiteral("%1: \"%2\" not translated").arg(what, text);
    }

    // A unit the overlay gave, every letter of it in the language's script.
    void Unit(const QString& what, bool given, const QString& shared, const QString& unit)
    {
        ++checked;
        if (!given)
            problems << QStringLiteral("%1: unit not in the overlay").arg(what);
        else if (unit.isEmpty() != shared.isEmpty() || !OnlyLettersOf(unit, ScriptOf(language)))
            problems << QStringLiteral("%1: unit \"%2\" (shared \"%3\")").arg(what, unit, shared);
    }
};

// Menus whose texts are units: those that choose another value's unit, and any menu
// listing the same texts (a calibration unit).
std::set<QString> UnitMenuLists(const CUSMWerte& version)
{
    std::set<QString> lists;
    for (const Cusewert* def : version) {
        if (def->unitSelector)
            lists.insert(def->unitSelector->JoinEnumTexts(LANG_EN));
    }
    return lists;
}

sCoverage Check(const CUSMWerte& version, int language)
{
    const int o = language - LANG_RU;
    sCoverage c;
    c.language = language;
    const QStringList& englishHeaders = version.headers[LANG_EN];
    for (qsizetype menu = 0; menu < englishHeaders.size(); ++menu) {
        if (englishHeaders[menu].isEmpty())
            continue;
        c.Text(QStringLiteral("heading %1").arg(englishHeaders[menu]), version.headerOverlaid[o][static_cast<size_t>(menu)],
               englishHeaders[menu], version.headers[language].value(menu));
    }
    const std::set<QString> unitMenus = UnitMenuLists(version);
    for (const Cusewert* def : version) {
        const bool given = def->overlaid[o];
        c.Text(def->macro, given, def->texts[LANG_EN], def->texts[language]);
        if (!def->descriptions[LANG_EN].isEmpty())
            c.Text(def->macro + QStringLiteral(" description"), given, def->descriptions[LANG_EN], def->descriptions[language]);
        if (!def->unitSelector && !(def->units[0].isEmpty() && def->units[o + 1].isEmpty()))
            c.Unit(def->macro, given, def->units[0], def->units[o + 1]);
        if (def->type != TYPE_MENUE)
            continue;
        const bool units = unitMenus.count(def->JoinEnumTexts(LANG_EN)) > 0;
        for (qsizetype i = 0; i < def->enums[LANG_EN].size(); ++i) {
            const QString what = QStringLiteral("%1 menu text %2").arg(def->macro).arg(i);
            const QString& english = def->enums[LANG_EN][i];
            const QString text = def->enums[language].value(i);
            if (units)
                c.Unit(what, given, english, text);
            else
                c.Text(what, given, english, text);
        }
    }
    return c;
}

} // namespace

TEST(OverlayCoverage, EveryShippedVersionInEveryLanguage)
{
    const QString shipped = QCoreApplication::applicationDirPath();
    const std::vector<sVersionFile> versions = FindVersionFiles(shipped);
    ASSERT_GE(versions.size(), 3u);
    for (const sVersionFile& file : versions) {
        SCOPED_TRACE(file.number);
        // The version alone with its overlays, as shipped.
        sCatalogueDirs dirs;
        const QString name = MakeVersionFileName(file.number);
        ASSERT_TRUE(QFile::copy(file.path, dirs.Program(name)));
        for (const char* lang : kOverlayNames) {
            const QString overlay = QString(name).replace(QStringLiteral(".tvq"), QStringLiteral("_%1.tvq").arg(QLatin1String(lang)));
            ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + overlay, dirs.Program(overlay))) << overlay.toStdString();
        }
        CMessageBoxCapture boxes;
        CMatrixCatalogue catalogue;
        ASSERT_TRUE(catalogue.Load(dirs.program.path(), dirs.settings.path()));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
        ASSERT_EQ(catalogue.versions.size(), 1u);
        for (int language = LANG_RU; language <= LANG_ES; ++language) {
            const sCoverage c = Check(*catalogue.versions[0], language);
            EXPECT_TRUE(c.problems.isEmpty()) << file.number << " " << kOverlayNames[language - LANG_RU] << ": "
                                              << c.problems.size() << " of " << c.checked << " texts and units lack a translation:\n"
                                              << c.problems.join(u'\n').toStdString();
        }
    }
}
