/*
 * Converts plot definitions between libxml2 nodes and sPlotList objects. Reading walks the
 * children of the root, lets ReadCurve check and build each curve, and appends a definition to the
 * target only when at least one curve survived. The scope of a definition is not stored in the
 * file: it is derived from the meters of its entries while they are read. Writing goes the other
 * way for one kind of definition at a time, using the same element and attribute names, so both
 * directions must change together.
 */
#include "core/tables/plots/PlotListXml.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/util/Numbers.h"
#include "core/util/Xml.h"

#include <optional>

namespace {

const char PLIST[] = "plist";
const char PLOT_ENTRY[] = "entry";
const char PLOT_MACRO[] = "macro";
const char PLOT_USM[] = "usm";
const char COLOR[] = "color";
const char WMIN[] = "wmin";
const char WMAX[] = "wmax";
const char LINETYPE[] = "linetype";
const char AUTOSCALE[] = "autoscale";
const QString TRUE_TEXT = QStringLiteral("true");
const QString FALSE_TEXT = QStringLiteral("false");

// The curve an "entry" element describes; none to skip it. A meter of the site or every
// meter raises the derived scope as soon as it is read, even when a later attribute then
// rejects the entry.
std::optional<CPlotEntry> ReadCurve(const xmlNode* element, int& scope)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    const Cusewert* def = catalogue ? catalogue->FindByMacro(nullptr, XmlGetAttr(element, PLOT_MACRO)) : nullptr;
    // The macro is judged without a particular meter and before the meter attribute is read, so an
    // entry rejected here leaves the scope as it was.
    if (!def || !def->IsNumericFor(nullptr))
        return std::nullopt;
    int which = SELECTED_USM;
    CUSM* meter = nullptr;
    if (!ReadListUsm(XmlGetAttr(element, PLOT_USM), which, meter))
        return std::nullopt;
    // The scope only rises, from selected to all to chosen. Entries for the selected meter, every
    // meter, one fixed meter and again every meter take it through selected, all, chosen and
    // chosen.
    if (which == ALL_USM && scope != PLOT_SCOPE_CHOSEN)
        scope = PLOT_SCOPE_ALL;
    else if (which == FIXED_USM)
        scope = PLOT_SCOPE_CHOSEN;
    CPlotEntry curve(which, def, meter);
    curve.colour = HtmlToColor(XmlGetAttr(element, COLOR));
    int lineType = 0;
    // Line types count from 1, so 0 and PLOT_LINE_TYPE_COUNT + 1 both reject the entry. There is
    // no default for a limit that does not read: the whole curve is dropped.
    if (!ScanDoubleAnySeparator(XmlGetAttr(element, WMIN), curve.minimum) ||
        !ScanDoubleAnySeparator(XmlGetAttr(element, WMAX), curve.maximum) ||
        !XmlGetAttrInt(element, LINETYPE, lineType) || lineType < 1 || lineType > PLOT_LINE_TYPE_COUNT)
        return std::nullopt;
    curve.lineType = lineType;
    return curve;
}

// "%g" with the point as decimal separator, whatever the runtime locale.
QString FormatLimit(double value)
{
    // Six significant digits are kept: 0.5 is written as 0.5, but 1234567 as 1.23457e+06.
    return QString::number(value, 'g', 6);
}

} // namespace

int ReadPlotListsXml(const xmlNode* root, PlotListArray& target, int kind, int* skipped)
{
    if (!root)
        return 0;
    int count = 0;
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, PLIST) != 0)
            continue;
        auto plot = std::make_unique<sPlotList>();
        plot->kind = kind;
        plot->ReadTitles(child, PLOT_LIST_TITLE_ATTRIBUTE);
        // Only the exact text "true" switches autoscale on; "TRUE" or "1" reads as off.
        plot->autoscale = XmlGetAttr(child, AUTOSCALE) == TRUE_TEXT;
        int scope = PLOT_SCOPE_SELECTED;
        for (const xmlNode* entry = child->children; entry; entry = entry->next) {
            if (entry->type != XML_ELEMENT_NODE || XmlCompareName(entry, PLOT_ENTRY) != 0)
                continue;
            // The counter is only ever increased, so the caller sets its start value and can add
            // up several reads.
            if (std::optional<CPlotEntry> curve = ReadCurve(entry, scope))
                plot->curves.push_back(*curve);
            else if (skipped)
                ++*skipped;
        }
        // A definition that had no entries at all is dropped here without raising the skipped
        // count, which covers entries only.
        if (plot->curves.empty())
            continue;
        plot->scope = scope;
        // Nothing compares names here, so a definition named like one already in the target is
        // appended as well.
        target.push_back(std::move(plot));
        ++count;
    }
    return count;
}

xmlNode* BuildPlotListsElement(const PlotListArray& plots, int kind)
{
    xmlNode* root = XmlNewElement(PLOT_LISTS_ROOT);
    for (const auto& plot : plots) {
        // The array mixes definitions of several kinds; without this test site definitions would
        // end up in the user's file and the reverse.
        if (plot->kind != kind)
            continue;
        xmlNode* plist = XmlAddChild(root, PLIST);
        plot->WriteTitles(plist, PLOT_LIST_TITLE_ATTRIBUTE);
        XmlAddAttr(plist, AUTOSCALE, plot->autoscale ? TRUE_TEXT : FALSE_TEXT);
        for (const CPlotEntry& curve : plot->curves) {
            xmlNode* entry = XmlAddChild(plist, PLOT_ENTRY);
            // Relies on every curve having a definition; ReadCurve makes no curve without one.
            XmlAddAttr(entry, PLOT_MACRO, curve.definition->macro);
            // The text has to be one that ReadListUsm accepts, or ReadCurve skips the entry at the
            // next read.
            XmlAddAttr(entry, PLOT_USM, ListUsmFileText(curve.which, curve.meter));
            XmlAddAttr(entry, COLOR, ColorToHtml(curve.colour));
            XmlAddAttr(entry, WMIN, FormatLimit(curve.minimum));
            XmlAddAttr(entry, WMAX, FormatLimit(curve.maximum));
            XmlAddAttrInt(entry, LINETYPE, curve.lineType);
        }
    }
    return root;
}

std::optional<QString> PlotListElementTitle(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE || XmlCompareName(node, PLIST) != 0)
        return std::nullopt;
    return XmlGetAttr(node, PLOT_LIST_TITLE_ATTRIBUTE);
}
