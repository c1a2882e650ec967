// The catalogue data we ship: every value the program reads by name is there, in the
// versions that need it, and the error tables follow their line rules.
#include "CatalogueTestSupport.h"
#include "core/meter/catalogue/CatalogueLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Both ends count: Series("VK%1", 0, 5) gives the six names VK0 to VK5. The pattern needs its %1,
// and a last below first gives an empty list.
QStringList Series(const char* pattern, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromLatin1(pattern).arg(i);
    return names;
}

// The meter values of the value table, slots 0..118.
QStringList SlotMacros()
{
    // The list comes to 119 names, one for each of the slots 0 to 118. The test looks up each name
    // on its own, so it notices a missing name but not a changed order.
    QStringList m = {QStringLiteral("VolumenStrom"), QStringLiteral("Vwk")};
    m << Series("VK%1", 0, 5) << QStringLiteral("Cm") << Series("C%1", 0, 5) << Series("G%1", 0, 5) << Series("AgcUp%1", 0, 5)
      << Series("AgcDown%1", 0, 5) << Series("SNRUp%1", 0, 5) << Series("SNRDown%1", 0, 5) << Series("Vez%1", 0, 2)
      << Series("Vex%1", 0, 2) << Series("DrallWinkel%1", 0, 2) << QStringLiteral("ProfilFaktor") << QStringLiteral("Symmetrie")
      << QStringLiteral("VwUg") << QStringLiteral("Vw") << Series("ErrorTab%1", 0, 12) << QStringLiteral("USE09Status")
      << QStringLiteral("PfadFreigabe") << QStringLiteral("MesswerkNr") << Series("W%1", 0, 5) << QStringLiteral("Kv_R1")
      << QStringLiteral("Kv_R2") << QStringLiteral("VB_R1") << QStringLiteral("VB_R2") << QStringLiteral("VBS_R1") << QStringLiteral("VBS_R2")
      << QStringLiteral("MatrixVersion") << QStringLiteral("CpuChecksum") << QStringLiteral("EichparChecksum") << QStringLiteral("LinParChecksum")
      << QStringLiteral("Druck") << QStringLiteral("TempC") << QStringLiteral("AGA10VOS") << QStringLiteral("AGA10Source")
      << QStringLiteral("AGA10TempSource") << QStringLiteral("AGA10DruckSource") << QStringLiteral("AGA10Temperatur")
      << QStringLiteral("AGA10Druck") << Series("AGA10Komp%1", 0, 20);
    return m;
}

// Values other subsystems read by name.
QStringList OtherMacros()
{
    QStringList m = {QStringLiteral("RawDataSelect"), QStringLiteral("RawDataTypeSelect"), QStringLiteral("RawDataSubType"), QStringLiteral("QKLKorr")};
    for (int d = 1; d <= 2; ++d) {
        // The first arg() fills %1 and the second %2, so "PKm2" with d = 1 becomes "PKm2_R1".
        for (const char* k : {"PKm2", "PKm1", "PK0", "PK1", "PK2"})
            m << QStringLiteral("%1_R%2").arg(QLatin1String(k)).arg(d);
        // The index follows the R digit without a separator: d = 1 and i = 11 give "LI_Flow_R111".
        // The names stay distinct because d is a single digit.
        for (int i = 0; i < 12; ++i)
            m << QStringLiteral("LI_Flow_R%1%2").arg(d).arg(i) << QStringLiteral("LI_Error_R%1%2").arg(d).arg(i);
    }
    return m;
}

// Coordinates the archive columns and the archive interval refer to.
QStringList ArchiveCoordinates()
{
    QStringList c = {QStringLiteral("AC-5"), QStringLiteral("AC-6"), QStringLiteral("AC-7"), QStringLiteral("AC-15"), QStringLiteral("AC-16"),
                     QStringLiteral("AC-17"), QStringLiteral("AC-30"), QStringLiteral("AC-33"), QStringLiteral("J-45")};
    for (const char* l : {"L", "M", "N", "O", "P", "Q"})
        c << QStringLiteral("%1-26").arg(QLatin1String(l));
    // BA-12 is left out of the run, so nothing here requires it.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14})
        c << QStringLiteral("BA-%1").arg(n);
    // Six blocks of five start seven apart: 24 to 28, 31 to 35, and so on up to 59 to 63. The two
    // numbers between blocks, such as 29 and 30, are not required.
    for (int start : {24, 31, 38, 45, 52, 59})
        for (int n = start; n < start + 5; ++n)
            c << QStringLiteral("BA-%1").arg(n);
    return c;
}

// Loads the data files that lie beside the test executable. The settings folder is new for each
// object, so no cache from an earlier run can stand in for the sources.
struct Authored
{
    QTemporaryDir settings;
    CMessageBoxCapture boxes;
    CMatrixCatalogue catalogue;
    // The body runs after the members are built, so the message capture and the settings folder
    // exist before the load starts.
    Authored() { loaded = catalogue.Load(QCoreApplication::applicationDirPath(), settings.path()); }
    // Kept for the test to check, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    bool loaded;
};

} // namespace

TEST(AuthoredCatalogue, VersionsAndNamedValues)
{
    Authored a;
    ASSERT_TRUE(a.loaded);
    EXPECT_TRUE(a.boxes.texts.isEmpty()) << a.boxes.texts.join(u'\n').toStdString();
    // Must stop the test on a mismatch, because the next lines index the first three versions.
    ASSERT_EQ(a.catalogue.versions.size(), 3u);
    // The versions are ordered from the newest to the oldest, whatever the order of the files in
    // the folder.
    EXPECT_EQ(a.catalogue.versions[0]->versionNumber, 150);
    EXPECT_EQ(a.catalogue.versions[1]->versionNumber, 146);
    EXPECT_EQ(a.catalogue.versions[2]->versionNumber, 145);
    for (CUSMWerte* version : a.catalogue.versions) {
        SCOPED_TRACE(version->versionNumber);
        for (const QString& macro : SlotMacros() + OtherMacros())
            EXPECT_NE(version->FindByMacro(macro), nullptr) << macro.toStdString();
        for (const QString& coordinate : ArchiveCoordinates()) {
            // Compares the full coordinate text, letters and number together, over all definitions
            // of this version.
            const bool found = std::any_of(version->begin(), version->end(), [&](const Cusewert* d) { return d->GetCoordinate() == coordinate; });
            EXPECT_TRUE(found) << coordinate.toStdString();
        }
        // True for 145 and 146. Comparing presence with this flag checks both directions: the
        // Turbulenz values and Performance must exist in the old versions and must be absent from
        // 150.
        const bool old = version->versionNumber < 150;
        const QStringList computed = Series("Turbulenz%1", 0, 5) + QStringList{QStringLiteral("Performance")};
        for (const QString& macro : computed)
            EXPECT_EQ(version->FindByMacro(macro) != nullptr, old) << macro.toStdString();
        // Present in 146 and 150, absent from 145.
        EXPECT_EQ(version->FindByMacro(QStringLiteral("CalibUnitFlow")) != nullptr, version->versionNumber >= 146);
        // Menu letters L to Q stand for the path indexes 0 to 5, so "N" must give 2.
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(version->GetMenuPath(QString(QChar(u'L' + p))), p);
        EXPECT_EQ(version->FindByMacro(QStringLiteral("MatrixVersion"))->reg, 200);
        const Cusewert* mask = version->FindByMacro(QStringLiteral("PfadFreigabe"));
        EXPECT_EQ(mask->type, TYPE_TEXT);
        EXPECT_EQ(mask->count, 4);
    }
    const Cusewert* korr = a.catalogue.FindByMacro(nullptr, QStringLiteral("QKLKorr"));
    EXPECT_GE(korr->FindEnumIndex(QStringLiteral("POLYNOM")), 0);
    EXPECT_GE(korr->FindEnumIndex(QStringLiteral("Lin. Interpolation")), 0);
    // Every type and protection kind is used somewhere.
    std::set<int> types, protections;
    // The sets keep distinct values, so their sizes count the kinds in use. Raising kTypeCount or
    // kProtectionCount fails here until a shipped definition uses the new kind.
    for (const Cusewert* d : a.catalogue.definitions) {
        types.insert(d->type);
        protections.insert(d->protection);
    }
    EXPECT_EQ(types.size(), static_cast<size_t>(kTypeCount));
    EXPECT_EQ(protections.size(), static_cast<size_t>(kProtectionCount));
    // The pressure moved register between versions: one ring of two definitions.
    const Cusewert* druck = a.catalogue.FindByMacro(nullptr, QStringLiteral("Druck"));
    // Both checks are needed: a definition that pointed to itself would also pass the second one.
    EXPECT_NE(druck->nextVariant, druck);
    EXPECT_EQ(druck->nextVariant->nextVariant, druck);
    // The same macro has different bit names by version: the lookup without a version gives the
    // set that starts at 146, while version 145 gets the set that ends at 145.
    EXPECT_EQ(a.catalogue.FindByMacro(nullptr, QStringLiteral("USE09Status"))->bitNames->firstVersion, 146);
    EXPECT_EQ(a.catalogue.versions[2]->FindByMacro(QStringLiteral("USE09Status"))->bitNames->lastVersion, 145);
    // One set, written for path 0, also serves the macros of the other paths, here path 5.
    EXPECT_EQ(a.catalogue.FindByMacro(nullptr, QStringLiteral("PathStat5"))->bitNames->macro, QStringLiteral("PathStat0"));
}

TEST(AuthoredCatalogue, ErrorTables)
{
    const QString dir = QCoreApplication::applicationDirPath();
    // The field limits include both ends. The German table must have exactly three fields per
    // line, while 99 leaves the translated tables practically open at the top.
    struct sTable
    {
        const char* name;
        int codePage;
        int minFields;
        int maxFields;
    } tables[] = {{"fehtab.csv", 1252, 3, 3}, {"fehtab_ru.csv", 1251, 2, 99}, {"fehtab_pl.csv", 1250, 3, 99}, {"fehtab_es.csv", 1252, 2, 99}};
    // The rule is not anchored and ignores case, so it also hits inside words: "Temp 5" matches
    // through its "p 5".
    const QRegularExpression pathRule(QStringLiteral("p(fad)? ?([1-8](\\.[12])?)"), QRegularExpression::CaseInsensitiveOption);
    for (const sTable& t : tables) {
        SCOPED_TRACE(t.name);
        QFile file(dir + QLatin1Char('/') + QLatin1String(t.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Checked on the raw bytes, before the lines are split and decoded.
        EXPECT_FALSE(bytes.contains('\r'));
        int entries = 0;
        for (const QString& line : ReadCatalogueLines(bytes, t.codePage)) {
            // Comments and the WARNUNG_AB setting are not entries and would fail the field and
            // code checks below.
            if (line.startsWith(u'#') || line.startsWith(u"WARNUNG_AB="))
                continue;
            const QStringList fields = line.split(u';');
            // Stops before fields[1] is read; the smallest limit is two, so that index exists
            // afterwards.
            ASSERT_GE(fields.size(), t.minFields) << line.toStdString();
            ASSERT_LE(fields.size(), t.maxFields) << line.toStdString();
            bool ok = false;
            const int code = fields[0].toInt(&ok);
            // The ok flag matters because a failed toInt returns 0, which lies within the allowed
            // range.
            EXPECT_TRUE(ok && code >= 0 && code <= 207) << line.toStdString();
            // Only texts that name a path may match the path rule.
            if (t.codePage == 1252 && t.maxFields == 3) {
                EXPECT_EQ(pathRule.match(fields[1]).hasMatch(), fields[1].startsWith(u"Pfad")) << line.toStdString();
            }
            ++entries;
        }
        // Without this, a table that yields no lines would pass, since the loop would check
        // nothing.
        EXPECT_GT(entries, 40);
    }
}
