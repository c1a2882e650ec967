/*
 * Compares helpers with literal results: names made into file names, a meter's file paths, a
 * coordinate's text and plot line codes.
 */
#include "core/app/AppCore.h"
#include "core/meter/catalogue/Coordinate.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/util/FileNameOfName.h"
#include "support/MeterFilesNamed.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameOfName, NamesNeverLeaveTheirFolder)
{
    // In "../../x" the first dot and both slashes become underscores while the other dots stay; a
    // bare ".." loses both dots.
    const std::vector<std::pair<QString, QString>> cases = {
        {" a/b ", "a_b"},   {"Nord", "Nord"},     {"..", "__"},     {"../../x", "_._.._x"},
        {"a\\b:c", "a_b_c"}, {"tab\there", "tab_here"}, {"Süd", "Süd"}, {".hidden", "_hidden"}};
    for (const auto& [name, file] : cases)
        EXPECT_EQ(file, FileNameOfName(name)) << name.toStdString();
}

TEST(StandIns, PathsAndPureHelpers)
{
    class CCore : public CAppCore
    {
    public:
        // No call below is handed core, yet the expected paths start with its "/s", so it must
        // outlive them.
        CCore() { m_settingsDir = "/s"; }
    } core;
    EXPECT_EQ("/s/_._M1.par.cfg", MeterFilePath(MeterFilesNamed("../M1"), EMeterFile::ParameterSet));
    EXPECT_EQ("/s/_._M1_isp.xml", MeterFilePath(MeterFilesNamed("../M1"), EMeterFile::InspectionSettings));
    EXPECT_EQ("/s/_._M1.ref.csv", MeterFilePath(MeterFilesNamed("../M1"), EMeterFile::RefValues));
    EXPECT_EQ("J-45", FormatCoordinate("J", 45));
    // Indexed by type: 0 and 1 share code 0, 6 and 7 share 11.
    const int expected[] = {0, 0, 5, 6, 9, 10, 11, 11};
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(expected[type], PlotLineTypeCode(type)) << type;
}

} // namespace
