// The catalogue text export for translators and the report of macros the windows missed.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/CodePage.h"
#include "core/util/SaveFile.h"

#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace {

// Longest list of macros in one report; a closing mark tells of further ones.
constexpr int kMaxMissingLines = 31;

// The overlay number is language - LANG_RU, so 0 is Russian and 1 Polish. The flag list may be
// shorter than the menu range, and an index outside it, negative ones included, counts as not set.
bool OverlaySet(const CUSMWerte* version, int overlay, int index)
{
    const std::vector<bool>& flags = version->headerOverlaid[overlay];
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[static_cast<size_t>(index)];
}

} // namespace

// Builds the whole text in memory, converts it and only then opens the file, so a wrong option or
// a failed conversion leaves an existing file untouched. Each failure shows a message box and
// returns false.
bool CMatrixCatalogue::ExportTexts(const sExportRequest& request) const
{
    const CUSMWerte* version = FindVersion(request.version, false);
    if (!version) {
        ShowMessageBox(MB_ICONWARNING, u"Matrix version %d is not installed", request.version);
        return false;
    }
    int codePage = 0;
    if (request.lang == u"ru") {
        codePage = 1251;
    } else if (request.lang == u"pl") {
        codePage = 1250;
    } else if (request.lang == u"de" || request.lang == u"en") {
        ShowMessageBox(MB_ICONWARNING, u"--wlang %s makes no sense", request.lang);
        return false;
    } else {
        ShowMessageBox(MB_ICONWARNING, u"--wlang %s unknown", request.lang);
        return false;
    }
    int defLang;
    if (request.defLang == u"de")
        defLang = LANG_DE;
    else if (request.defLang == u"pl")
        defLang = LANG_PL;
    else if (request.defLang == u"es")
        defLang = LANG_ES;
    else if (request.defLang.isEmpty() || request.defLang == u"en")
        defLang = LANG_EN;
    else {
        ShowMessageBox(MB_ICONWARNING, u"--deflang %s unknown", request.defLang);
        return false;
    }
    // Headings by default language are taken in German or English only; a Polish or Spanish
    // default falls back to the English ones here.
    const QStringList& defaultHeaders = version->headers[defLang == LANG_DE ? LANG_DE : LANG_EN];
    // Russian overlay texts go into a Russian export only: a Polish one takes the Polish or
    // the default language's texts, which its code page can write.
    const bool russian = request.lang == u"ru";
    // Value texts of a Spanish default stay English; lists and descriptions are Spanish.
    const int textLang = defLang == LANG_ES ? LANG_EN : defLang;

    QString text = QStringLiteral("#Macro;Unit;Menu Text;Text;Description\r\n");
    QString previousLetters;
    bool first = true;
    for (const Cusewert* def : *version) {
        // A heading line is written whenever the letters change, so definitions of one menu must
        // stand together or its heading repeats. previousLetters starts empty, so without first a
        // leading definition with empty letters would get no heading.
        if (first || def->coordLetters != previousLetters) {
            const int index = CoordinateLettersToIndex(def->coordLetters);
            QString header;
            if (russian && OverlaySet(version, 0, index))
                header = version->headers[LANG_RU].value(index);
            else if (OverlaySet(version, 1, index))
                header = version->headers[LANG_PL].value(index);
            else if (index >= 0 && index < defaultHeaders.size())
                header = defaultHeaders[index];
            else
                header = QStringLiteral("???");
            text += QStringLiteral("HEAD_") + def->coordLetters + QStringLiteral(";;;") + header + QStringLiteral(";\r\n");
            previousLetters = def->coordLetters;
            first = false;
        }
        const bool ru = russian && def->overlaid[0];
        QString unit;
        // A value with a unit selector has no fixed unit, so its column stays empty.
        if (!def->unitSelector)
            unit = ru ? def->units[1] : def->overlaid[1] ? def->units[2] : def->units[0];
        QString enumeration;
        // Only menu values fill this column: the items A and B become {A|B}.
        if (def->type == TYPE_MENUE)
            enumeration = QLatin1Char('{') + def->enums[ru ? LANG_RU : defLang].join(QLatin1Char('|')) + QLatin1Char('}');
        const QString valueText = def->texts[ru ? LANG_RU : textLang];
        const QString description = def->descriptions[ru ? LANG_RU : defLang];
        text += def->macro + QLatin1Char(';') + unit + QLatin1Char(';') + enumeration + QLatin1Char(';') + valueText
                + QLatin1Char(';') + description + QStringLiteral("\r\n");
    }
    const QByteArray bytes = WideToCodePage(text, codePage, '?');
    // The text holds at least the title line, so an empty result can only mean a failed
    // conversion.
    if (bytes.size() < 1) {
        ShowMessageBox(MB_ICONWARNING, u"error converting to code page %d", codePage);
        return false;
    }
    QSaveFile file(request.file);
    QString error;
    if (!OpenSaveFile(file, &error)) {
        ShowMessageBox(MB_ICONWARNING, u"can't open %s: %s", request.file, error);
        return false;
    }
    // After a short write the commit is skipped and error is still empty, so the message then
    // comes from WriteFailure. QSaveFile replaces the target only on commit.
    if (file.write(bytes) != bytes.size() || !CommitSaveFile(file, &error)) {
        ShowMessageBox(MB_ICONWARNING, u"Error writing %s: %s", request.file, error.isEmpty() ? WriteFailure(file) : error);
        return false;
    }
    // The export runs from scripts: success is told on standard output, not in a box that
    // would wait for a click.
    std::fputs(qPrintable(Sprintf(u"%s\nwritten.\nlang=%s\ncode page=%d\n", request.file, request.lang, codePage)),
               stdout);
    return true;
}

// Uses up the collected list: collecting is switched off and missing is emptied, so a second call
// without new entries returns an empty report.
QString CMatrixCatalogue::FormatMissingMacros()
{
    collecting = false;
    QString report;
    const int lines = std::min<int>(static_cast<int>(missing.size()), kMaxMissingLines);
    for (int i = 0; i < lines; ++i) {
        const QString& macro = missing[i];
        auto head = std::find_if(heads.begin(), heads.end(), [&](const Cusewert* h) { return h->macro == macro; });
        QString where = QStringLiteral("in keiner Version vorhanden");
        if (head != heads.end()) {
            std::uint32_t bits = 0;
            const Cusewert* d = *head;
            // The walk ends where it began, so the body has to run before the test; a lone variant
            // is visited once. Variants with bits 0011 and 0100 give 0111 together.
            do {
                bits |= d->versionBits;
                d = d->nextVariant;
            } while (d != *head);
            // Takes the smallest version number, not the first in the list. It stays -1 when no
            // loaded version carries one of the bits, and the default wording is then kept.
            int oldest = -1;
            for (const CUSMWerte* version : versions) {
                if ((bits & version->versionBit) && (oldest < 0 || version->versionNumber < oldest))
                    oldest = version->versionNumber;
            }
            if (oldest >= 0)
                where = Sprintf(u"ab Version %d", oldest);
        }
        report += Sprintf(u"%-15s (%s)\n", macro, where);
    }
    // With 40 missing macros, 31 lines and this mark appear; with exactly 31 there is no mark.
    if (missing.size() > kMaxMissingLines)
        report += QStringLiteral("(mehr..)");
    missing.clear();
    return report;
}
