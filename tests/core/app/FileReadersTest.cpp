// Every reader of a file the program did not write itself, handed a name that leads to no
// file it may read: a pipe without a writer, a link to /dev/zero, a folder, a file without
// read permission, a link to a file whose size says 0 and whose reading never ends, and a
// file that grows while it is read. Each refuses at once, says why, reads nothing it need
// not, and takes no more memory than its kind's limit.
#include "core/app/AppCore.h"
#include "core/config/curvecorr/PointFile.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/config/templates/TemplateFile.h"
#include "core/config/workflow/WorkflowFile.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/tables/lists/ValueListIni.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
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
// The first bytes of a file that grows while it is read.
constexpr int GROWING_FILE_START_BYTES = 64 * 1024;
constexpr qint64 XML_TEST_MAX_BYTES = 1024 * 1024;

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
    // The limit of its kind: it reads no more, whatever the file's size says.
    qint64 maxBytes;
    std::function<sOutcome(const QString& path)> read;
    // A reader that only answers whether it found something tells no reason, one that only
    // says a file is too large tells neither its size nor its limit.
    bool tells = true;
    bool tellsSize = true;
};

// What the reader gave back for a file it refused, as the user reads it.
QString Told(const QString& path, const sReadRefusal& refusal)
{
    return refusal ? ReadRefusalMessage(path, refusal) : QString();
}

QString Reason(eNotAFile kind)
{
    switch (kind) {
    case eNotAFile::Fifo:
    case eNotAFile::DevZeroLink: return LoadLangString(IDS_NOT_A_REGULAR_FILE);
    case eNotAFile::Folder: return FileErrorText(EISDIR);
    case eNotAFile::Unreadable: return FileErrorText(EACCES);
    case eNotAFile::EndlessLink: break;
    }
    return {};
}

// The meter's reference values are read from the test's folder, by the meter's name.
std::vector<sReader> Readers(CUSM& meter)
{
    return {
        {"log player", "x.log.csv", LOG_FILE_MAX_BYTES,
         [&meter](const QString& path) {
             CLogData log(&meter);
             return sOutcome{log.ReadFile(nullptr, path), {}};
         }},
        {"report template", "x.rpr", TEMPLATE_FILE_MAX_BYTES,
         [](const QString& path) {
             QStringList lines;
             sReadRefusal refusal;
             const bool taken = ReadTemplateLines(path, lines, &refusal);
             return sOutcome{taken, Told(path, refusal)};
         }},
        {"point file", "x.kkp", POINT_FILE_MAX_BYTES,
         [](const QString& path) {
             QString text;
             sReadRefusal refusal;
             const bool taken = ReadPointFile(path, text, &refusal) == EPointText::Read;
             return sOutcome{taken, Told(path, refusal)};
         }},
        {"parameter file", "x.csv", PARAMETER_FILE_MAX_BYTES,
         [](const QString& path) {
             CParProtCore::ParList list;
             QString errors;
             return sOutcome{ReadParameterFile(nullptr, path, list, true, errors), errors};
         }},
        {"older value lists", "usrlist.ini", DEFINITION_INI_FILE_MAX_BYTES,
         [](const QString& path) {
             ValueListArray lists;
             return sOutcome{ReadValueListsIni(path, lists) > 0, {}};
         }},
        {"older plots", "usrplot.ini", DEFINITION_INI_FILE_MAX_BYTES,
         [](const QString& path) {
             PlotListArray plots;
             return sOutcome{ReadPlotListsIni(path, plots, nullptr) > 0, {}};
         }},
        {"meter history", "wynhist.csv", HISTORY_FILE_MAX_BYTES,
         [](const QString&) {
             std::vector<sUsmHistEntry> entries;
             return sOutcome{theApp.ReadHistory(entries), {}};
         }},
        {"reference values", "M1.ref.csv", REF_VALUES_FILE_MAX_BYTES,
         [&meter](const QString&) {
             const bool taken = meter.GetRefValues()->Load();
             return sOutcome{taken, meter.GetRefValues()->GetStatus()};
         }},
        {"raw data", "x.bin", RAW_FILE_MAX_BYTES,
         [](const QString& path) {
             sRawDataFile raw;
             return sOutcome{LoadRawDataFile(path, RAW_FILE_MAX_PATHS, raw), {}};
         }},
        {"XML file", "x.xml", XML_TEST_MAX_BYTES,
         [](const QString& path) {
             sReadRefusal unread;
             QString refusal;
             const XmlNodeOwner root(XmlLoadFile(path, {XML_TEST_MAX_BYTES, 1000}, nullptr, false, &refusal, &unread));
             return sOutcome{root != nullptr, refusal.isEmpty() ? unread.reason : refusal};
         }},
        {"settings shape check", "quorvalent.conf", SETTINGS_FILE_MAX_BYTES,
         [](const QString& path) {
             sReadRefusal unread;
             return sOutcome{SettingsFileDamageAt(path, &unread) == ESettingsDamage::None, unread.reason};
         },
         true, false},
        {"line search", "x.xml", WORKFLOW_XML_LIMITS.maxBytes,
         [](const QString& path) {
             return sOutcome{FindLineInFile(path, QStringLiteral("text"), WORKFLOW_XML_LIMITS.maxBytes), {}};
         },
         false, false},
        {"file digest", "x.bin", MD5_FILE_MAX_BYTES,
         [](const QString& path) {
             CMd5 md5;
             return sOutcome{md5.DigestFile(path), {}};
         },
         false, false},
        {"report picture", "x.jpg", PDF_PICTURE_FILE_MAX_BYTES,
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

class FileReadersTest : public ::testing::Test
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

class FileReadersNotAFileTest : public FileReadersTest, public ::testing::WithParamInterface<eNotAFile>
{
};

TEST_P(FileReadersNotAFileTest, EveryReaderRefusesAtOnceAndSaysWhy)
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
        // A file without end is read up to its kind's limit, and no further.
        const qint64 memory = REFUSAL_MEMORY_BYTES + (kind == eNotAFile::EndlessLink ? reader.maxBytes : 0);
        const auto took = ReadWithin(what, REFUSAL_BOUND_MS, memory, kind == eNotAFile::Unreadable,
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
        if (kind == eNotAFile::EndlessLink) {
            sReadRefusal endless;
            endless.kind = EReadRefusal::TooLarge;
            endless.size = -1;
            endless.maxBytes = reader.maxBytes;
            if (reader.tellsSize) {
                EXPECT_TRUE(told.contains(ReadRefusalMessage(path, endless))) << qPrintable(told);
            }
        } else if (reader.tells) {
            EXPECT_TRUE(told.contains(Reason(kind))) << qPrintable(told);
        }
        ASSERT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
    }
}

INSTANTIATE_TEST_SUITE_P(NotAFile, FileReadersNotAFileTest,
                         ::testing::Values(eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder,
                                           eNotAFile::Unreadable, eNotAFile::EndlessLink),
                         [](const ::testing::TestParamInfo<eNotAFile>& info) {
                             switch (info.param) {
                             case eNotAFile::Fifo: return "Fifo";
                             case eNotAFile::DevZeroLink: return "DevZeroLink";
                             case eNotAFile::Folder: return "Folder";
                             case eNotAFile::Unreadable: return "Unreadable";
                             case eNotAFile::EndlessLink: return "EndlessLink";
                             }
                             return "";
                         });

// Another program still writes the file, as fast as a disk takes it, while the reader reads
// it: the reader reads no more than the file held when it was opened, whatever it says of it
// then, and neither holds the window nor takes the memory of what came after.
TEST_F(FileReadersTest, EveryReaderStopsAtWhatAGrowingFileHeldAtItsOpen)
{
    const QByteArray start = QByteArray(GROWING_FILE_START_BYTES - 1, 'x') + '\n';
    for (const sReader& reader : Readers(*m_meter)) {
        const QString what = QStringLiteral("%1, a file that grows while it is read").arg(QLatin1String(reader.name));
        SCOPED_TRACE(qPrintable(what));
        const QString path = m_dir.filePath(QLatin1String(reader.fileName));
        {
            const CGrowingFile growing(path, start);
            ASSERT_TRUE(growing.IsMade());
            const auto took = ReadWithin(what, REFUSAL_BOUND_MS, REFUSAL_MEMORY_BYTES, false, {},
                                         [&] { reader.read(path); });
            EXPECT_LT(took.count(), TimeBoundMs(REFUSAL_BOUND_MS));
        }
        ASSERT_TRUE(QFile::remove(path));
    }
}

} // namespace
