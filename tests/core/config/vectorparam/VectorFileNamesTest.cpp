// Names of the documentation and parameter files, and the date texts.
#include "core/config/vectorparam/VectorFileNames.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the names built for documentation and parameter files from a body data path, a base
// directory, a target folder and a date, and the date texts on their own. The functions take the
// date as an argument, so one fixed day can stand in the expected paths as "5Mar24". A name also
// depends on the files already on disk: the table of cases uses paths that must not exist on the
// machine, while the numbering test creates its files in a temporary folder.
const QDate MARCH_5(2024, 3, 5);

TEST(VectorFileNames, DateTexts)
{
    // The day has no leading zero and the year keeps two digits, so 1 January 2000 ends in "00".
    EXPECT_EQ(GetFileDateText(MARCH_5), "5Mar24");
    EXPECT_EQ(GetFileDateText(QDate(2031, 12, 24)), "24Dec31");
    EXPECT_EQ(GetFileDateText(QDate(2000, 1, 1)), "1Jan00");
    // The first argument picks the order: 0 puts the day first, 1 and 4 the month. 30 November
    // cannot be misread, as there is no month 30.
    EXPECT_EQ(GetTodayText(0, MARCH_5), "05.03.2024");
    EXPECT_EQ(GetTodayText(1, MARCH_5), "03.05.2024");
    EXPECT_EQ(GetTodayText(4, QDate(2024, 11, 30)), "11.30.2024");
}

TEST(VectorFileNames, InsideAndOutsideTheBaseDirectory)
{
    struct sCase
    {
        const char* why;
        const char* body;
        const char* base;
        const char* docu;
        const char* param;
    };
    // The part below the base moves under the target: "/data/bodies/B123/Body_4711.txt" without
    // "/data/bodies" and ".txt" leaves "/B123/Body_4711", then the suffix follows.
    const sCase cases[] = {
        {"below the base: its subfolders below the target folders", "/data/bodies/B123/Body_4711.txt", "/data/bodies",
         "/docs/B123/Body_4711__Docu_5Mar24.LOG", "/params/B123/Body_4711__Param_5Mar24.CSV"},
        {"a base given with its slash", "/data/bodies/Body_4711.txt", "/data/bodies/",
         "/docs/Body_4711__Docu_5Mar24.LOG", "/params/Body_4711__Param_5Mar24.CSV"},
        {"outside the base: the date alone", "/elsewhere/Body_4711.txt", "/data/bodies", "/docs/__Docu_5Mar24.LOG",
         "/params/__Param_5Mar24.CSV"},
        {"a folder that only begins like the base lies outside it", "/data/bodies2/Body_4711.txt", "/data/bodies",
         "/docs/__Docu_5Mar24.LOG", "/params/__Param_5Mar24.CSV"},
        {"only the leading base is replaced", "/data/x/data/x/Body_1.txt", "/data/x",
         "/docs/data/x/Body_1__Docu_5Mar24.LOG", "/params/data/x/Body_1__Param_5Mar24.CSV"},
        {"the root as base", "/b/Body_1.txt", "/", "/docs/b/Body_1__Docu_5Mar24.LOG",
         "/params/b/Body_1__Param_5Mar24.CSV"},
        {"no body data file: no names", "", "/data", "", ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        // One target folder comes without a closing slash and the other with it; both must join
        // with exactly one.
        EXPECT_EQ(MakeDocuFileName(c.body, c.base, "/docs", MARCH_5).Path(), c.docu);
        EXPECT_EQ(MakeParamFileName(c.body, c.base, "/params/", MARCH_5).Path(), c.param);
    }
}

TEST(VectorFileNames, AnExistingFileGivesTheNextNumberInItsFolder)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath("bodies");
    const QString docs = QDir(dir.path()).filePath("docs");
    const QString params = QDir(dir.path()).filePath("params");
    const QString body = base + "/B1/Body_4711.txt";
    // An ASSERT in this lambda leaves only the lambda, so the test goes on after a file that could
    // not be made.
    auto touch = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString docu = docs + "/B1/Body_4711__Docu_5Mar24";
    EXPECT_EQ(MakeDocuFileName(body, base, docs, MARCH_5).Path(), docu + ".LOG");
    touch(docu + ".LOG");
    EXPECT_EQ(MakeDocuFileName(body, base, docs, MARCH_5).Path(), docu + "_1.LOG");
    touch(docu + "_1.LOG");
    // Both the plain name and "_1" are taken now, so the search has to go on to "_2".
    EXPECT_EQ(MakeDocuFileName(body, base, docs, MARCH_5).Path(), docu + "_2.LOG");
    // The parameter file is numbered on its own, and keeps its extension.
    touch(params + "/B1/Body_4711__Param_5Mar24.CSV");
    EXPECT_EQ(MakeParamFileName(body, base, params, MARCH_5).Path(), params + "/B1/Body_4711__Param_5Mar24_1.CSV");
    // Outside the base directory as well.
    touch(docs + "/__Docu_5Mar24.LOG");
    EXPECT_EQ(MakeDocuFileName("/elsewhere/Body_4711.txt", base, docs, MARCH_5).Path(), docs + "/__Docu_5Mar24_1.LOG");
}

} // namespace
