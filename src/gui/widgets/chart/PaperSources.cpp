/*
 * Turns the paper source numbers a print engine reports into entries with a bin number and a text
 * in the program's language. Each number is looked up in one fixed table; those not in it are
 * dropped, and the rest keep the engine's order. The result is never empty, so a list filled from
 * it has an entry to select.
 */
#include "gui/widgets/chart/PaperSources.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/WidgetsTextIds.h"

#include <QPrintEngine>
#include <algorithm>
#include <iterator>

namespace {

struct sKnownSource
{
    QPrinter::PaperSource source;
    int bin;
    unsigned textId;
};

// The entry for QPrinter::Auto must stay: PaperSourcesOf falls back on it and uses the result of
// Find there without a null check.
constexpr sKnownSource KNOWN[] = {
    {QPrinter::OnlyOne, 1, IDS_PAPER_SOURCE_UPPER},
    {QPrinter::Lower, 2, IDS_PAPER_SOURCE_LOWER},
    {QPrinter::Middle, 3, IDS_PAPER_SOURCE_MIDDLE},
    {QPrinter::Manual, 4, IDS_PAPER_SOURCE_MANUAL},
    {QPrinter::Envelope, 5, IDS_PAPER_SOURCE_ENVELOPE},
    {QPrinter::EnvelopeManual, 6, IDS_PAPER_SOURCE_ENVELOPE_MANUAL},
    {QPrinter::Auto, PAPER_BIN_AUTO, IDS_PAPER_SOURCE_AUTO},
    {QPrinter::Tractor, 8, IDS_PAPER_SOURCE_TRACTOR},
    {QPrinter::SmallFormat, 9, IDS_PAPER_SOURCE_SMALL_FORMAT},
    {QPrinter::LargeFormat, 10, IDS_PAPER_SOURCE_LARGE_FORMAT},
    {QPrinter::LargeCapacity, 11, IDS_PAPER_SOURCE_LARGE_CAPACITY},
    {QPrinter::Cassette, 14, IDS_PAPER_SOURCE_CASSETTE},
    {QPrinter::FormSource, 15, IDS_PAPER_SOURCE_FORM},
};

// Returns a pointer into the constant table, or null for a source it does not hold.
const sKnownSource* Find(int source)
{
    const auto known =
        std::find_if(std::begin(KNOWN), std::end(KNOWN), [&](const sKnownSource& k) { return k.source == source; });
    return known != std::end(KNOWN) ? known : nullptr;
}

sPaperSource Named(const sKnownSource& known)
{
    return {known.source, known.bin, LoadLangString(known.textId)};
}

} // namespace

std::vector<sPaperSource> PaperSourcesOf(const QList<QVariant>& offered)
{
    std::vector<sPaperSource> sources;
    for (const QVariant& value : offered) {
        // A driver's own bins have no name that could be shown.
        if (const sKnownSource* known = Find(value.toInt()))
            sources.push_back(Named(*known));
    }
    if (sources.empty())
        sources.push_back(Named(*Find(QPrinter::Auto)));
    return sources;
}

// Asks the print engine directly, so the answer belongs to the printer currently set in the
// object.
std::vector<sPaperSource> PaperSourcesOf(QPrinter& printer)
{
    return PaperSourcesOf(printer.printEngine()->property(QPrintEngine::PPK_PaperSources).toList());
}
