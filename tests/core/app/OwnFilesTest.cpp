// The list of the program's own files: every kind by its name in its place, and the same file
// reached by another spelling (a link to the folder or the file, "..", a hard link), while
// names beside them that the program does not keep stay free.
#include "core/app/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// GoogleTest makes a new fixture for each test, hence a temporary tree of its own in place of the
// user's folders; nothing that one test writes is seen by the next.
class OwnFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The folder "elsewhere" lies outside the program's places, so a name in it is free unless
        // a link leads back to an own file.
        for (const char* folder : {"share/Quorvalent", "config/Xov", "Documents/Quorvalent", "elsewhere"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        // The second place is the settings file itself, the other two are folders.
        m_places = {Path("share/Quorvalent"), Path("config/Xov/quorvalent.conf"), Path("Documents/Quorvalent")};
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Makes missing parent folders first, as Workflows_en/pictures/step.png needs. A failed
    // assertion leaves only this helper; the calling test goes on.
    static void Write(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("kept");
    }

    // Reduces the answer to its kind, with nullopt for a file that is not the program's, so that
    // one comparison catches both a wrong kind and a file not recognised.
    std::optional<EOwnFile> KindAt(const QString& path) const
    {
        const std::optional<sOwnFile> own = FindOwnFile(path, m_places);
        return own ? std::optional(own->kind) : std::nullopt;
    }

    QTemporaryDir m_dir;
    sOwnPlaces m_places;
};

// Paths are relative to the temporary folder. The place counts as much as the name: wynhist.csv is
// the history in share and in Documents, while Nord.xml is a site file in share only. The ending
// .XML is recognised in capitals too.
const struct
{
    const char* name;
    EOwnFile kind;
} OWN_FILES[] = {
    {"config/Xov/quorvalent.conf", EOwnFile::Settings},
    {"config/Xov/quorvalent.conf.lock", EOwnFile::Settings},
    {"config/Xov/quorvalent.conf.check12-1", EOwnFile::Settings},
    {"config/Xov.conf", EOwnFile::Settings},
    {"share/Quorvalent/sites.xml", EOwnFile::SiteList},
    {"share/Quorvalent/Nord.xml", EOwnFile::SiteFile},
    {"share/Quorvalent/Süd Ost.XML", EOwnFile::SiteFile},
    {"share/Quorvalent/Q.ref.csv", EOwnFile::RefValues},
    {"share/Quorvalent/Q.par.cfg", EOwnFile::ParameterSet},
    {"share/Quorvalent/Q_isp.xml", EOwnFile::InspectionSettings},
    {"share/Quorvalent/wynhist.csv", EOwnFile::History},
    {"Documents/Quorvalent/wynhist.csv", EOwnFile::History},
    {"share/Quorvalent/wynhist.csv.writing4242-3", EOwnFile::HistoryJournal},
    {"share/Quorvalent/usrlist.xml", EOwnFile::ValueLists},
    {"share/Quorvalent/usrlist.ini", EOwnFile::ValueLists},
    {"share/Quorvalent/usrplot.xml", EOwnFile::Plots},
    {"share/Quorvalent/usrplot.ini", EOwnFile::Plots},
    {"share/Quorvalent/BodyDataSettings.xml", EOwnFile::VectorParamSettings},
    {"share/Quorvalent/tvqcache.bin", EOwnFile::CatalogueCache},
    {"share/Quorvalent/Workflows_de/Inbetriebnahme.xml", EOwnFile::WorkflowCopy},
    {"share/Quorvalent/Workflows_en/pictures/step.png", EOwnFile::WorkflowCopy},
    {"share/Quorvalent/crash-20261217-221500-4242/ERRORLOG.TXT", EOwnFile::CrashFolder},
    {"share/Quorvalent/Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_Nord.lock", EOwnFile::Lock},
    {"share/Quorvalent/sites.xml.shared.lock", EOwnFile::Lock},
    {"share/Quorvalent/Q.ref.csv.4711", EOwnFile::KeptAside},
    {"share/Quorvalent/Nord.xml.damaged", EOwnFile::KeptAside},
    {"share/Quorvalent/usrlist.xml.damaged.2", EOwnFile::KeptAside},
    {"share/Quorvalent/Nord.xml.saving4242-1", EOwnFile::WrittenNow},
    {"share/Quorvalent/wynhist.csv.aBc123", EOwnFile::WrittenNow},
};

TEST_F(OwnFilesTest, EveryKindIsFoundByItsNameWhetherItIsThereOrNot)
{
    for (const auto& own : OWN_FILES) {
        SCOPED_TRACE(own.name);
        // Nothing is there yet, for some rows not even the folder, so the kind has to come from
        // the path alone.
        EXPECT_EQ(KindAt(Path(own.name)), own.kind);
        Write(Path(own.name));
        EXPECT_EQ(KindAt(Path(own.name)), own.kind);
    }
}

// Near misses of the table above: WYNHIST.CSV differs only in case, export/Nord.xml lies one
// folder deeper, and Workflows.xml.txt has a known ending only in its middle.
TEST_F(OwnFilesTest, NamesTheProgramDoesNotKeepStayFree)
{
    for (const char* name : {"share/Quorvalent/notes.txt", "share/Quorvalent/export/Nord.xml",
                             "share/Quorvalent/Workflows.xml.txt", "share/Quorvalent/WYNHIST.CSV",
                             "Documents/Quorvalent/Nord.xml", "Documents/Quorvalent/usrlist.xml",
                             "elsewhere/wynhist.csv", "elsewhere/Q.ref.csv", "config/Xov/other.conf", "config/Yov.conf"}) {
        SCOPED_TRACE(name);
        Write(Path(name));
        EXPECT_EQ(KindAt(Path(name)), std::nullopt);
        // An empty refusal means that the name may be written; it has to agree with the lookup
        // above.
        EXPECT_TRUE(OwnFileRefusal(Path(name), m_places).isEmpty());
    }
}

TEST_F(OwnFilesTest, AnotherSpellingOfTheSameFileIsTheSameFile)
{
    Write(Path("share/Quorvalent/wynhist.csv"));
    Write(Path("config/Xov/quorvalent.conf"));
    ASSERT_TRUE(QFile::link(Path("share/Quorvalent"), Path("elsewhere/folder")));
    ASSERT_TRUE(QFile::link(Path("config/Xov/quorvalent.conf"), Path("elsewhere/settings.txt")));
    // A hard link has no target to resolve: only the file's identity on the disk ties history.csv
    // to wynhist.csv, so that file must be written before. Both names must also lie on one file
    // system, as they do inside one temporary folder.
    ASSERT_EQ(::link(QFile::encodeName(Path("share/Quorvalent/wynhist.csv")).constData(),
                     QFile::encodeName(Path("elsewhere/history.csv")).constData()),
              0);
    // The ".." spelling comes down to share/Quorvalent/sites.xml, which this test never writes, so
    // it has to be recognised without a file to compare with.
    const struct
    {
        const char* spelling;
        EOwnFile kind;
    } cases[] = {
        {"elsewhere/folder/wynhist.csv", EOwnFile::History},
        {"elsewhere/folder/Q.ref.csv", EOwnFile::RefValues}, // not there yet, through the link
        {"elsewhere/../share/Quorvalent/./sites.xml", EOwnFile::SiteList},
        {"elsewhere/settings.txt", EOwnFile::Settings},
        {"elsewhere/history.csv", EOwnFile::History},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spelling);
        EXPECT_EQ(KindAt(Path(c.spelling)), c.kind);
    }
}

TEST_F(OwnFilesTest, TheRefusalNamesTheFileAndWhatItIs)
{
    // The file is not written here either. The name Q 1 in the text is what remains of "Q
    // 1.ref.csv" without its ending, blank included.
    EXPECT_EQ(OwnFileRefusal(Path("share/Quorvalent/Q 1.ref.csv"), m_places),
              Path("share/Quorvalent/Q 1.ref.csv")
                  + ": dies ist eine eigene Datei des Programms: die Referenzwerte des USM Q 1. Sie wird nicht "
                    "geschrieben; bitte wählen Sie einen anderen Namen.");
    // Nord comes from Nord.xml and Q from Q_isp.xml; the texts for the history and the settings
    // carry no name.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"share/Quorvalent/Nord.xml", "die Anlagendatei der Anlage Nord"},
        {"share/Quorvalent/Q_isp.xml", "die Prüfungseinstellungen des USM Q"},
        {"share/Quorvalent/wynhist.csv", "die USM Historie"},
        {"config/Xov/quorvalent.conf", "die Einstellungen mit den Benutzern und den Passwörtern der Benutzerebenen"},
    };
    for (const auto& c : cases) {
        const std::optional<sOwnFile> own = FindOwnFile(Path(c.name), m_places);
        // Ends the test before *own below would read an empty optional.
        ASSERT_TRUE(own) << c.name;
        EXPECT_EQ(OwnFileText(*own), QString::fromUtf8(c.text));
    }
}

} // namespace
