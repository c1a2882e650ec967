// Every reader of a file the program did not write itself, handed a name that leads to no
// file it may read: a pipe without a writer, a link to /dev/zero, a folder, a file without
// read permission. Each refuses at once, says why, and reads nothing.
#include "core/app/AppCore.h"
#include "core/config/curvecorr/PointFile.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/config/templates/TemplateFile.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"
#include "core/tables/lists/ValueListIni.h"
#include "core/tables/log/LogData.h"
#include "core/tables/plots/PlotListIni.h"
#include "core/util/ErrorText.h"
#include "core/util/IniShape.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/TextFile.h"
#include "core/util/Xml.h"
#include "core/util/textids/UtilTextIds.h"

#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "support/MessageBoxCapture.h"
#include "support/NotAFile.h"
#include "support/TestApp.h"

namespace {

// A refusal comes at once; the bound leaves room for a loaded machine.
constexpr int REFUSAL_BOUND_MS = 1000;

// What the reader told: whether it took the file, and every text it showed or gave back.
struct sOutcome
{
    bool taken = false;
    QString text;
};

struct sReader
{
    const char* name;
    // The file's name in the test's folder (the reader finds some by their names alone).
    const char* fileName;
    std::function<sOutcome(const QString& path)> read;
    // A reader that only answers whether it found something tells no reason.
    bool tells = true;
};

QString Reason(eNotAFile kind)
{
    switch (kind) {
    case eNotAFile::Fifo:
    case eNotAFile::DevZeroLink: return LoadLangString(IDS_NOT_A_REGULAR_FILE);
    case eNotAFile::Folder: return FileErrorText(EISDIR);
    case eNotAFile::Unreadable: return FileErrorText(EACCES);
    }
    return {};
}

// The meter's reference values are read from the test's folder, by the meter's name.
std::vector<sReader> Readers(CUSM& meter)
{
    return {
        {"log player", "x.log.csv",
         [&meter](const QString& path) {
             CLogData log(&meter);
             return sOutcome{log.ReadFile(nullptr, path), {}};
         }},
        {"report template", "x.rpr",
         [](const QString& path) {
             QStringList lines;
             sReadRefusal refusal;
             return sOutcome{ReadTemplateLines(path, lines, &refusal), refusal.reason};
         }},
        {"point file", "x.kkp",
         [](const QString& path) {
             QString text;
             sReadRefusal refusal;
             return sOutcome{ReadPointFile(path, text, &refusal) == EPointText::Read, refusal.reason};
         }},
        {"parameter file", "x.csv",
         [](const QString& path) {
             CParProtCore::ParList list;
             QString errors;
             return sOutcome{ReadParameterFile(nullptr, path, list, true, errors), errors};
         }},
        {"older value lists", "usrlist.ini",
         [](const QString& path) {
             ValueListArray lists;
             return sOutcome{ReadValueListsIni(path, lists) > 0, {}};
         }},
        {"older plots", "usrplot.ini",
         [](const QString& path) {
             PlotListArray plots;
             return sOutcome{ReadPlotListsIni(path, plots, nullptr) > 0, {}};
         }},
        {"meter history", "wynhist.csv",
         [](const QString&) {
             std::vector<sUsmHistEntry> entries;
             return sOutcome{theApp.ReadHistory(entries), {}};
         }},
        {"reference values", "M1.ref.csv",
         [&meter](const QString&) {
             const bool taken = meter.GetRefValues()->Load();
             return sOutcome{taken, meter.GetRefValues()->GetStatus()};
         }},
        {"raw data", "x.bin",
         [](const QString& path) {
             sRawDataFile raw;
             return sOutcome{LoadRawDataFile(path, RAW_FILE_MAX_PATHS, raw), {}};
         }},
        {"XML file", "x.xml",
         [](const QString& path) {
             sReadRefusal unread;
             const XmlNodeOwner root(XmlLoadFile(path, {1024 * 1024, 1000}, nullptr, false, nullptr, &unread));
             return sOutcome{root != nullptr, unread.reason};
         }},
        {"settings shape check", "quorvalent.conf",
         [](const QString& path) {
             sReadRefusal unread;
             return sOutcome{SettingsFileDamageAt(path, &unread) != ESettingsDamage::Unreadable, unread.reason};
         }},
        {"line search", "x.xml",
         [](const QString& path) { return sOutcome{FindLineInFile(path, QStringLiteral("text")), {}}; }, false},
        {"file digest", "x.bin",
         [](const QString& path) {
             CMd5 md5;
             return sOutcome{md5.DigestFile(path), {}};
         },
         false},
        {"report picture", "x.jpg",
         [](const QString& path) {
             CPdfDocument document;
             try {
                 PdfLoadImageFile(document, path, 0);
             } catch (const CPdfError& error) {
                 return sOutcome{false, error.Reason()};
             }
             return sOutcome{true, {}};
         }},
    };
}

class FileReadersTest : public ::testing::TestWithParam<eNotAFile>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Other tests of this program make application cores of their own, which leave none.
        SetValuesHost(&theApp);
        theApp.SetSettingsDir(m_dir.path());
        m_meter = std::make_unique<CUSM>("M1", 4711, 1);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CUSM> m_meter;
    CMessageBoxCapture m_boxes;
};

TEST_P(FileReadersTest, EveryReaderRefusesAtOnceAndSaysWhy)
{
    const eNotAFile kind = GetParam();
    for (const sReader& reader : Readers(*m_meter)) {
        const QString what = QStringLiteral("%1, %2").arg(QLatin1String(reader.name), QLatin1String(NotAFileName(kind)));
        SCOPED_TRACE(qPrintable(what));
        const QString path = m_dir.filePath(QLatin1String(reader.fileName));
        ASSERT_TRUE(MakeNotAFile(kind, path));
        m_boxes.texts.clear();
        sOutcome outcome;
        bool refusedHere = true;
        const auto took = ReadWithin(what, REFUSAL_BOUND_MS, kind == eNotAFile::Unreadable,
                                     kind == eNotAFile::Fifo ? path : QString(), [&] {
                                         if (kind == eNotAFile::Unreadable)
                                             refusedHere = ReadRefusedHere(path);
                                         outcome = reader.read(path);
                                     });
        // The case tests what it says: without read permission the reader's thread is refused.
        ASSERT_TRUE(refusedHere) << "the file without read permission could be read";
        EXPECT_FALSE(outcome.taken);
        EXPECT_LT(took.count(), TimeBoundMs(REFUSAL_BOUND_MS));
        const QString told = outcome.text + m_boxes.texts.join(u'\n');
        if (reader.tells) {
            EXPECT_TRUE(told.contains(Reason(kind))) << qPrintable(told);
        }
        ASSERT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
    }
}

INSTANTIATE_TEST_SUITE_P(NotAFile, FileReadersTest,
                         ::testing::Values(eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder,
                                           eNotAFile::Unreadable),
                         [](const ::testing::TestParamInfo<eNotAFile>& info) {
                             switch (info.param) {
                             case eNotAFile::Fifo: return "Fifo";
                             case eNotAFile::DevZeroLink: return "DevZeroLink";
                             case eNotAFile::Folder: return "Folder";
                             case eNotAFile::Unreadable: return "Unreadable";
                             }
                             return "";
                         });

} // namespace
