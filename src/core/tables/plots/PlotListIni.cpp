/*
 * Converts a text file of plot definitions into sPlotList objects. ReadPlotListsIni goes line by
 * line: a line without a leading blank is a title and opens a definition, and lines with one add
 * curves to it until the next title or the end of the file closes it. A definition joins the
 * target on closing, provided it has a curve and its title is new there. Curves whose macro is not
 * found in the catalogue are left out and gathered into the problem text.
 */
#include "core/tables/plots/PlotListIni.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/util/CodePage.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/ReadableFile.h"
#include "core/util/TextFile.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/PlotsTextIds.h"

#include <algorithm>

namespace {

constexpr QChar PREFIX_REMOVED = QChar(0x01);
constexpr QChar PREFIX_AUTOSCALE = QChar(0x02);
constexpr QChar PREFIX_NUMBER_A = QChar(0x03);
constexpr QChar PREFIX_NUMBER_B = QChar(0x04);
// A curve line needs macro, minimum, maximum and colour; the line type may follow.
constexpr int CURVE_FIELDS_NEEDED = 4;
constexpr qsizetype MAX_MACRO_LENGTH = 99;

bool HasName(const PlotListArray& plots, const QString& name)
{
    // An exact, case-sensitive match against the whole target, including plots the caller put
    // there before.
    return std::any_of(plots.begin(), plots.end(), [&](const auto& plot) { return plot->title == name; });
}

// The open definition joins target unless it has no curve or its name is taken.
int ClosePlotList(std::unique_ptr<sPlotList>& open, PlotListArray& target)
{
    // The move empties open, so a definition that is not accepted is destroyed on return.
    std::unique_ptr<sPlotList> plot = std::move(open);
    if (!plot || plot->curves.empty() || HasName(target, plot->title))
        return 0;
    target.push_back(std::move(plot));
    return 1;
}

// Removes a prefix character followed by a hexadecimal number and ';'.
void SkipNumberPrefix(QStringView& line, QChar prefix)
{
    if (!line.startsWith(prefix))
        return;
    // For example, the prefix character, then 1F; and a title leaves just the title.
    line = line.mid(1);
    while (!line.isEmpty() && QStringLiteral("0123456789abcdefABCDEF").contains(line.front()))
        line = line.mid(1);
    if (line.startsWith(u';'))
        line = line.mid(1);
}

std::unique_ptr<sPlotList> OpenDefinition(QStringView line)
{
    auto plot = std::make_unique<sPlotList>();
    plot->kind = PLOT_USER;
    // The prefixes are looked for in this fixed order, each once; one that comes out of order
    // stays in the title.
    if (line.startsWith(PREFIX_REMOVED))
        line = line.mid(1);
    if (line.startsWith(PREFIX_AUTOSCALE)) {
        plot->autoscale = true;
        line = line.mid(1);
    }
    SkipNumberPrefix(line, PREFIX_NUMBER_A);
    SkipNumberPrefix(line, PREFIX_NUMBER_B);
    plot->title = line.toString();
    return plot;
}

// fields counts the values read from the front. Scanning stops at the first one that is missing or
// malformed, so the numbers after it stay zero.
struct sCurveLine
{
    QString macro;
    double minimum = 0;
    double maximum = 0;
    qlonglong colour = 0;
    qlonglong code = 0;
    int fields = 0;
};

// The fields of a curve line in order, as far as they read.
sCurveLine ScanCurveLine(const QString& line)
{
    sCurveLine out;
    const QStringList fields = line.simplified().split(u' ');
    if (fields.isEmpty())
        return out;
    out.macro = fields[0];
    ++out.fields;
    bool ok = fields.size() > 1 && ScanDoubleAnySeparator(fields[1], out.minimum);
    if (!ok)
        return out;
    ++out.fields;
    ok = fields.size() > 2 && ScanDoubleAnySeparator(fields[2], out.maximum);
    if (!ok)
        return out;
    ++out.fields;
    // ok is still true from the maximum, so a missing colour is caught by the size test alone.
    out.colour = fields.size() > 3 ? fields[3].toLongLong(&ok) : 0;
    if (!ok || fields.size() <= 3)
        return out;
    ++out.fields;
    out.code = fields.size() > 4 ? fields[4].toLongLong(&ok) : 0;
    if (ok && fields.size() > 4)
        ++out.fields;
    return out;
}

} // namespace

int ReadPlotListsIni(const QString& path, PlotListArray& target, QString* problems)
{
    if (problems)
        problems->clear();
    CReadableFile file(path);
    // A missing file is none to convert; anything else that is not read is said.
    if (sReadRefusal refusal; !OpenTextFileToRead(file, DEFINITION_INI_FILE_MAX_BYTES, &refusal)) {
        if (refusal.kind != EReadRefusal::Missing)
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", ReadRefusalMessage(path, refusal));
        return 0;
    }
    CMatrixCatalogue* catalogue = MeterCatalogue();
    QString found;
    int count = 0;
    std::unique_ptr<sPlotList> open;
    QString line;
    while (ReadLineCp(file, CP_ACP, line)) {
        // A line of blanks becomes empty here, so it is no curve line any more: it closes the
        // current definition and opens an untitled one.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        FixDecimalSeparator(line);
        if (line.startsWith(u' ')) {
            if (!open)
                continue;
            const sCurveLine scanned = ScanCurveLine(line);
            // A line without its four leading values is skipped and not mentioned in problems.
            if (scanned.fields < CURVE_FIELDS_NEEDED)
                continue;
            // A longer macro is not looked up and is reported like an unknown one.
            const Cusewert* def = catalogue && scanned.macro.size() <= MAX_MACRO_LENGTH
                                      ? catalogue->FindByMacro(nullptr, scanned.macro)
                                      : nullptr;
            if (!def) {
                found += Sprintf(u"%s :", open->GetTitle()) + Sprintf(LoadLangString(IDS_MACRO_NOT_FOUND), line) + u'\n';
                continue;
            }
            CPlotEntry curve(SELECTED_USM, def);
            curve.minimum = scanned.minimum;
            curve.maximum = scanned.maximum;
            curve.colour = static_cast<COLORREF>(scanned.colour);
            // A line such as M 0 10 255 9 has five fields, and code 9 gives line type 4; without a
            // fifth field, or with one that doesn't read as a number, the type is 1.
            curve.lineType = scanned.fields > CURVE_FIELDS_NEEDED ? PlotLineTypeIndex(static_cast<int>(scanned.code)) : 1;
            open->curves.push_back(curve);
            continue;
        }
        count += ClosePlotList(open, target);
        open = OpenDefinition(line);
    }
    // No title follows the last definition, so it is closed here.
    count += ClosePlotList(open, target);
    if (problems)
        *problems = found.isEmpty() ? QString() : Sprintf(u"%s\n", LoadLangString(IDS_PLOTS_ERROR)) + found;
    return count;
}
