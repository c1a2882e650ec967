#pragma once
// The paper sources of a printer as Qt names them, each with its text, and the numbers the
// print settings keep for them (the bins of the printer's device mode).
#include <QPrinter>
#include <QString>
#include <vector>

struct sPaperSource
{
    QPrinter::PaperSource source;
    int bin;
    QString name;
};

// The bin the settings keep for the automatic source.
constexpr int PAPER_BIN_AUTO = 7;

// The named sources among those offered (QPrintEngine::PPK_PaperSources, in their order);
// the automatic source alone when none of them can be named.
std::vector<sPaperSource> PaperSourcesOf(const QList<QVariant>& offered);
// The sources the printer offers.
std::vector<sPaperSource> PaperSourcesOf(QPrinter& printer);
