// Error-text tables and the path named in an error's text.
#include "core/meter/values/ErrorTables.h"

#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/StringUtils.h"
#include "core/util/TextFile.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFile>
#include <memory>
#include <pcre2.h>

namespace {

// Everything read from the tables sits in this one object, so a new load starts by assigning a
// fresh one and no text of an earlier load survives.
struct sTables
{
    std::array<sErrorEntry, ERROR_CODE_COUNT> entries;
    int firstWarning = FIRST_WARNING_DEFAULT;
    bool loaded = false;
};

// The object is built on the first call; until a load fills it, callers see empty texts and the
// default first warning code.
sTables& Tables()
{
    static sTables tables;
    return tables;
}

// Takes a decimal number with spaces around it and accepts 0 to 207 only, so callers may index the
// entries with it unchecked.
bool ParseCode(const QString& field, int& code)
{
    bool ok = false;
    code = field.trimmed().toInt(&ok, 10);
    return ok && code >= 0 && code < ERROR_CODE_COUNT;
}

// The key must stand at the very start of the line, in capitals: "WARNUNG_AB= 150" gives 150. When
// no number follows, the line counts as a table row and fails there.
bool ParseFirstWarning(const QString& line, int& value)
{
    static const QString key = QStringLiteral("WARNUNG_AB=");
    if (!line.startsWith(key))
        return false;
    bool ok = false;
    value = line.mid(key.size()).trimmed().toInt(&ok);
    return ok;
}

// One table file; language -1 is the main file (German and English).
void ReadTable(const QString& path, int codePage, int language, int minFields, int textField)
{
    CReadableFile file(path);
    if (sReadRefusal refusal; !OpenTextFileToRead(file, ERROR_TABLE_FILE_MAX_BYTES, &refusal)) {
        // Only a main file that cannot be read is reported; without a language file the texts of
        // that language just stay empty.
        if (language < 0)
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                           ReadRefusalMessage(path, refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), path)));
        return;
    }
    sTables& tables = Tables();
    // One message per file, naming the first bad line; later bad lines are skipped silently and
    // good ones still count.
    bool reported = false;
    QString line;
    int number = 0;
    while (ReadLineCp(file, codePage, line)) {
        ++number;
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'#'))
            continue;
        int value = 0;
        if (ParseFirstWarning(line, value)) {
            // Only the main file sets the limit; in a language file the line is passed over.
            if (language < 0)
                tables.firstWarning = value;
            continue;
        }
        QStringList fields;
        SplitString(line, u';', fields);
        int code = 0;
        // The main file needs exactly three fields, so a semicolon inside a text spoils its row.
        // Language files may carry further fields.
        const bool good = language < 0 ? fields.size() == 3 : fields.size() >= minFields;
        if (!good || !ParseCode(fields.value(0), code)) {
            if (!reported)
                ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_SYNTAX_LINE), path, number);
            reported = true;
            continue;
        }
        // A code that appears twice keeps the texts of its later row.
        sErrorEntry& entry = tables.entries[static_cast<std::size_t>(code)];
        if (language < 0) {
            entry.texts[0] = fields[1];
            entry.texts[1] = fields[2];
            // The path comes from the first text of the main file alone, so it is the same in
            // every language.
            ParseErrorPath(fields[1], &entry.pathCode);
        } else {
            entry.texts[static_cast<std::size_t>(language)] = fields[textField];
        }
    }
}

} // namespace

void LoadErrorTableFiles(const sErrorTablePaths& paths)
{
    sTables& tables = Tables();
    tables = sTables();
    // Set before reading, so files that fail are not tried again by LoadErrorTables.
    tables.loaded = true;
    ReadTable(paths.main, 1252, -1, 3, 1);
    ReadTable(paths.ru, 1251, 2, 2, 1);
    // The Polish file has its text in the third field, the other language files in the second.
    ReadTable(paths.pl, 1250, 3, 3, 2);
    ReadTable(paths.es, 1252, 4, 2, 1);
}

void LoadErrorTables()
{
    if (Tables().loaded)
        return;
    const CValuesHost* host = ValuesHost();
    // Without a host nothing is marked as loaded, so a later call tries again.
    if (!host)
        return;
    LoadErrorTableFiles({host->GetErrorTablePath(0), host->GetErrorTablePath(2), host->GetErrorTablePath(3),
                         host->GetErrorTablePath(4)});
}

// Does not load anything itself. A code out of range gets a shared empty entry, so the reference
// is valid either way.
const sErrorEntry& GetErrorEntry(int code)
{
    static const sErrorEntry none;
    if (code < 0 || code >= ERROR_CODE_COUNT)
        return none;
    return Tables().entries[static_cast<std::size_t>(code)];
}

int GetFirstWarningCode()
{
    return Tables().firstWarning;
}

// The first match anywhere in the text counts, in capitals or not. "P5" gives ERROR_PATH_BOTH + 4
// = 0x24, "Pfad 2.1" gives ERROR_PATH_DIR1 + 1 = 0x41.
void ParseErrorPath(const QString& text, int* pathCode)
{
    static const char16_t pattern[] = u"p(fad)? ?([1-8](\\.[12])?)";
    *pathCode = ERROR_PATH_NONE;
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS, &error,
                      &offset, nullptr),
        &pcre2_code_free);
    if (!code || text.isEmpty())
        return;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
    if (!data)
        return;
    const int result = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR16>(text.utf16()),
                                   static_cast<PCRE2_SIZE>(text.size()), 0, 0, data.get(), nullptr);
    // Group 2, the path number, is part of every match, so a match returns at least 3; no match
    // and errors are negative.
    if (result < 3)
        return;
    // Offsets come in pairs per group, so 4 and 5 are the start and end of group 2.
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const QString found = text.mid(static_cast<qsizetype>(ovector[4]),
                                   static_cast<qsizetype>(ovector[5] - ovector[4]));
    const int path = found.at(0).digitValue() - 1;
    if (found.size() == 1)
        *pathCode = ERROR_PATH_BOTH + path;
    else
        *pathCode = (found.endsWith(u'1') ? ERROR_PATH_DIR1 : ERROR_PATH_DIR2) + path;
}

void LookupErrorText(QString* out, int code)
{
    // Must come before the range check, which would give this code an empty text.
    if (code == ERROR_LINK_FAILED) {
        *out = LoadLangString(IDS_LINK_ERROR);
        return;
    }
    if (code < 0 || code >= ERROR_CODE_COUNT) {
        out->clear();
        return;
    }
    // No host, or a language outside 0 to 4, falls back to the first text.
    const int language = ValuesHost() ? ValuesHost()->GetLanguage() : 0;
    *out = GetErrorEntry(code).texts[static_cast<std::size_t>(language >= 0 && language < 5 ? language : 0)];
    if (out->isEmpty())
        *out = Sprintf(LoadLangString(IDS_NO_ERROR_TEXT), code);
}

void GetErrorText(QString& out, int code)
{
    LookupErrorText(&out, code);
}
