// Reading catalogue version files and their language overlays.
#include "core/meter/catalogue/CatalogueLines.h"
#include "core/meter/catalogue/Coordinate.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Scramble.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/ReadableFile.h"
#include "core/util/textids/CatalogueTextIds.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

constexpr int kCodePageVersion = 437;
constexpr int kVersionColumns = 19;
constexpr int kOverlayColumns = 5;
const char kFirstLine[] = "CTSv1";
// The position of a keyword becomes the type number in ParseLine, so the order here must follow
// the TYPE_ constants.
const char16_t* const kTypeKeywords[kTypeCount] = {u"Float", u"Integer", u"Menue", u"Double",
                                                   u"Unixtime", u"Text", u"Long", u"Code"};
// The position of the letter is what gets stored: A gives 0, Z gives 4. Reordering the letters
// changes the protection of every definition read.
const char16_t kProtectionLetters[] = u"AECNZ";
// Overlay code pages: Russian, Polish, Spanish.
constexpr int kOverlayCodePages[kOverlayCount] = {1251, 1250, 1252};
// In the same order as the code pages above; both are indexed by language minus LANG_RU.
const char* const kOverlaySuffixes[kOverlayCount] = {"_ru", "_pl", "_es"};

bool g_formatWarningShown = false;

// Leaves the reading of a file from any depth. ParseVersionText and ParseOverlayText catch the
// error and show its message.
[[noreturn]] void RaiseInvalid(const QString& path)
{
    throw sCatalogueFileError{Sprintf(LoadLangString(IDS_FILE_INVALID), path)};
}

// A whole column as a decimal integer.
bool ParseWholeInt(const QString& text, int* out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

// The decimal integer a text begins with (optional sign), like "%d".
bool ParseLeadingInt(const QString& text, int* out)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    // Stops after nine digits, so that the number fits an int. What follows is ignored: "12abc"
    // gives 12.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - digits < 9)
        ++i;
    if (i == digits)
        return false;
    *out = text.left(i).toInt();
    return true;
}

bool IsMenuLetters(const QString& letters)
{
    return CoordinateLettersToIndex(letters) >= 0;
}

// "Pfad %d": the path number a header text binds its menu to; 0 for no binding, -1 when
// the text names a path outside 1..8.
int HeaderPath(const QString& germanText)
{
    // "Pfad 3" gives 3, while "Pfad" without a number gives 0 and counts as an ordinary header.
    if (!germanText.startsWith(u"Pfad"))
        return 0;
    const QString rest = germanText.mid(4).trimmed();
    int number = 0;
    if (!ParseLeadingInt(rest, &number))
        return 0;
    return number >= 1 && number <= kMaxPathNumber ? number : -1;
}

// The validated format of a numeric value: the format itself, or the type's default.
QString CheckedFormat(int type, const QString& format, bool* replaced)
{
    // The format must begin with '%' and end with its conversion letter, so "%5.1f bar" is
    // refused. An empty format yields a blank here, which is in neither letter list.
    const QChar last = format.startsWith(u'%') && !format.isEmpty() ? format.back() : QChar(u' ');
    const EFormatKind kind = CheckDataFormat(format);
    bool ok;
    if (type == TYPE_FLOAT || type == TYPE_DOUBLE)
        ok = QStringView(u"fge").contains(last) && kind == EFormatKind::Double;
    else
        ok = QStringView(u"duxX").contains(last) && (kind == EFormatKind::Integer || kind == EFormatKind::Unsigned);
    *replaced = !ok;
    if (ok)
        return format;
    return type == TYPE_FLOAT || type == TYPE_DOUBLE ? QStringLiteral("%g") : QStringLiteral("%d");
}

// Reads a whole catalogue file and descrambles it; false, with the refusal, when it was not read.
bool ReadScrambled(const QString& path, QByteArray* bytes, sReadRefusal* refusal)
{
    CReadableFile file(path);
    if (!OpenFileToRead(file, CATALOGUE_FILE_MAX_BYTES, refusal))
        return false;
    *bytes = file.data();
    // Descrambles in place, so the buffer holds plain file content from here on.
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes->data()), static_cast<size_t>(bytes->size()), kCatalogueKey);
    return true;
}

} // namespace

void ResetCatalogueFormatWarning()
{
    g_formatWarningShown = false;
}

QString MakeVersionFileName(int number)
{
    // The number is padded to three digits: 7 gives "USM_007.tvq".
    return SprintfC(u"USM_%3.3d%s", number, QStringLiteral(".tvq"));
}

void CMatrixCatalogue::ParseMenu(const QString& column, QStringList& target)
{
    // The length is tested because a single character cannot be both braces.
    if (column.size() < 2 || !column.startsWith(u'{') || !column.endsWith(u'}'))
        throw sCatalogueFileError{Sprintf(u"Menu seltsam:\n %s", column)};
    // "{Aus| Ein}" gives "Aus" and "Ein". Empty entries are kept, since the position of an entry
    // is the value it stands for; "{}" therefore gives one empty entry.
    target.clear();
    for (const QString& text : column.mid(1, column.size() - 2).split(QLatin1Char('|')))
        target.append(text.trimmed());
}

// Builds a definition from the 19 columns of one line; a malformed column throws. The caller takes
// ownership of the result and passes it to AddDefinition. A header-only line returns null, but its
// header has been stored in the version by then.
Cusewert* CMatrixCatalogue::ParseLine(const QStringList& c, const QString& path, CUSMWerte* version)
{
    if (c.size() != kVersionColumns)
        RaiseInvalid(path);
    // Held by a smart pointer until the end, so that a throw or the header-only return frees it.
    auto def = std::make_unique<Cusewert>();
    if (!ParseWholeInt(c[0], &def->reg))
        RaiseInvalid(path);
    // "AB-12" is split at its first dash into the letters AB and the number 12.
    const qsizetype dash = c[1].indexOf(u'-');
    if (dash < 0)
        RaiseInvalid(path);
    def->coordLetters = c[1].left(dash);
    if (!IsMenuLetters(def->coordLetters) || !ParseLeadingInt(c[1].mid(dash + 1), &def->coordNumber))
        RaiseInvalid(path);
    // The first of C, T, S found in the column wins, in that order: "ST" gives T. The character
    // code itself is stored as the access class, and 0 means none was found.
    const qsizetype access = [&] {
        for (char16_t letter : {u'C', u'T', u'S'}) {
            if (c[2].contains(QChar(letter)))
                return static_cast<qsizetype>(letter);
        }
        return qsizetype(0);
    }();
    if (!access)
        RaiseInvalid(path);
    def->accessClass = static_cast<int>(access);
    def->macro = c[3];
    // The upper bound matters beyond this file: the conversions read a value into arrays of
    // kMaxRegisterCount registers.
    if (def->macro.isEmpty() || !ParseWholeInt(c[4], &def->count) || def->count < 0 || def->count > kMaxRegisterCount)
        RaiseInvalid(path);
    def->type = -1;
    for (int t = 0; t < kTypeCount; ++t) {
        if (c[5] == QStringView(kTypeKeywords[t]))
            def->type = t;
    }
    if (def->type < 0)
        RaiseInvalid(path);
    def->advanced = c[6].contains(u'X');
    // Exactly one letter is accepted; an empty or longer column is refused like an unknown letter.
    const qsizetype protection = c[7].size() == 1 ? QStringView(kProtectionLetters).indexOf(c[7][0]) : -1;
    if (protection < 0)
        RaiseInvalid(path);
    def->protection = static_cast<int>(protection);
    def->units[0] = c[8];
    // Columns 9 and 10 depend on the type: a menu has its German and English entry lists there,
    // other types have their format in column 9.
    if (def->type == TYPE_MENUE) {
        ParseMenu(c[9], def->enums[LANG_DE]);
        ParseMenu(c[10], def->enums[LANG_EN]);
    } else {
        def->format = c[9];
        // Only Unix time may go without a format, as its text is made by FormatWallClock, which is
        // not given one.
        if (def->format.isEmpty() && def->type != TYPE_UNIXTIME)
            RaiseInvalid(path);
        if ((def->type == TYPE_INTEGER || def->type == TYPE_LONG) && IsUnsignedIntFormat(def->format))
            def->isUnsigned = true;
        // The flag also decides how typed input is read: with "%04x" the text "10" is parsed as
        // 16.
        def->isHex = def->format.endsWith(u'x') || def->format.endsWith(u'X');
    }
    for (int i = 0; i < 3; ++i)
        def->spare[i] = c[11 + i];
    const QString coordinate = FormatCoordinate(def->coordLetters, def->coordNumber);
    def->texts[LANG_DE] = c[14].isEmpty() ? coordinate + QStringLiteral(": kein Text") : c[14];
    def->texts[LANG_EN] = c[15].isEmpty() ? coordinate + QStringLiteral(": no text") : c[15];
    // Coordinate number 0 marks the header of a menu: its texts name the menu, and a German "Pfad
    // n" binds it to a path.
    if (def->coordNumber == 0) {
        const int menu = CoordinateLettersToIndex(def->coordLetters);
        const int pathNumber = HeaderPath(def->texts[LANG_DE]);
        if (pathNumber < 0)
            RaiseInvalid(path);
        version->SetHeader(LANG_DE, menu, def->texts[LANG_DE]);
        version->SetHeader(LANG_EN, menu, def->texts[LANG_EN]);
        version->SetPathNumber(menu, pathNumber);
    }
    def->descriptions[LANG_DE] = c[16];
    def->descriptions[LANG_EN] = c[17];
    // Tested only now because the line has to leave its header in the version first.
    if (def->reg == kHeaderOnlyRegister)
        return nullptr;
    if (def->type == TYPE_FLOAT || def->type == TYPE_DOUBLE || def->type == TYPE_INTEGER || def->type == TYPE_LONG) {
        bool replaced = false;
        const QString checked = CheckedFormat(def->type, def->format, &replaced);
        if (replaced) {
            // Shown once per run: a catalogue with many such lines would otherwise flood the user.
            if (!g_formatWarningShown) {
                g_formatWarningShown = true;
                ShowMessageBox(MB_ICONWARNING, u"%s, %s: invalid Format %s, using %s", path, def->macro, def->format, checked);
            }
            // The default formats are signed and decimal, so both flags derived from the refused
            // format have to be cleared with it.
            def->format = checked;
            def->isUnsigned = false;
            def->isHex = false;
        }
    }
    return def.release();
}

// Takes ownership of def and may delete it, so the caller must not use it afterwards. Definitions
// with the same macro form a ring through nextVariant, entered by the one in heads. One equal to a
// ring member is dropped and that member shared between versions; a different one joins the ring.
void CMatrixCatalogue::AddDefinition(CUSMWerte* version, Cusewert* def)
{
    def->bitNames = bitValues.FindSet(def, version);
    def->versionBits = version->versionBit;
    auto head = std::find_if(heads.begin(), heads.end(), [def](const Cusewert* h) { return h->macro == def->macro; });
    if (head == heads.end()) {
        definitions.push_back(def);
        heads.push_back(def);
        version->push_back(def);
        return;
    }
    Cusewert* last = *head;
    Cusewert* member = *head;
    // The loop ends only on coming back to the head, so the ring must stay closed; a lone
    // definition has to point to itself.
    do {
        if (member->SameDefinition(*def)) {
            // Each version adds its own bit: a definition shared by the versions with bits 1 and 4
            // carries 5.
            member->versionBits |= version->versionBit;
            version->push_back(member);
            delete def;
            return;
        }
        last = member;
        member = member->nextVariant;
    } while (member != *head);
    definitions.push_back(def);
    version->push_back(def);
    // Goes in between the last member visited and the head, which keeps the ring closed.
    def->nextVariant = *head;
    last->nextVariant = def;
}

// A unit such as "&ABC" is not a text but names the definition with macro ABC that supplies the
// unit. It is looked up within the same version.
void CMatrixCatalogue::ResolveUnitSelectors(CUSMWerte* version)
{
    for (Cusewert* def : *version) {
        // Definitions shared with a version loaded earlier may already have their selector and
        // keep it.
        if (!def->units[0].startsWith(u'&') || def->unitSelector)
            continue;
        def->unitSelector = version->FindByMacro(def->units[0].mid(1));
        if (!def->unitSelector)
            throw sCatalogueFileError{Sprintf(u"variable Unit %s not found, Matrix-version %d", def->units[0], version->versionNumber)};
    }
}

CUSMWerte* CMatrixCatalogue::LoadVersion(int number)
{
    if (CUSMWerte* loaded = FindVersion(number, false))
        return loaded;
    if (static_cast<int>(versions.size()) >= kMaxVersions) {
        ShowMessageBox(MB_ICONWARNING, u"Fatal: Too many USM versions installed");
        return nullptr;
    }
    auto* version = new CUSMWerte(number, m_programDir + QLatin1Char('/') + MakeVersionFileName(number));
    // The bit follows from the position in versions and must be taken before the push: the first
    // version gets 1, the third 4.
    version->versionBit = 1u << versions.size();
    versions.push_back(version);
    QByteArray bytes;
    if (sReadRefusal refusal; !ReadScrambled(version->filePath, &bytes, &refusal)) {
        ShowMessageBox(MB_ICONWARNING, u"%s",
                       ReadRefusalMessage(version->filePath, refusal,
                                          Sprintf(u"Kann %s nicht  öffnen", version->filePath)));
        return nullptr;
    }
    return ParseVersionText(version, bytes) ? version : nullptr;
}

// Works on its own copy of the bytes, since degree signs are replaced in it. The first bad line
// ends the reading with a message and false.
bool CMatrixCatalogue::ParseVersionText(CUSMWerte* version, QByteArray bytes)
{
    try {
        // Latin-1 degree signs typed into the sources become the code page's degree sign.
        const qsizetype end = bytes.indexOf('\0');
        for (qsizetype i = 0; i < (end < 0 ? bytes.size() : end); ++i) {
            if (static_cast<unsigned char>(bytes[i]) == 0xB0)
                bytes[i] = static_cast<char>(0xF8);
        }
        const QStringList lines = ReadCatalogueLines(bytes, kCodePageVersion);
        // The file must open with the exact mark; the loop below then starts at the line after it.
        if (lines.isEmpty() || lines.first() != QLatin1String(kFirstLine))
            RaiseInvalid(version->filePath);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.startsWith(u'#'))
                continue;
            if (Cusewert* def = ParseLine(SplitCatalogueColumns(line), version->filePath, version))
                AddDefinition(version, def);
        }
        // A stable sort, so that definitions with equal coordinates keep their order in the file.
        std::stable_sort(version->begin(), version->end(),
                         [](const Cusewert* a, const Cusewert* b) { return CompareCoordinates(a, b) < 0; });
        // Has to wait until all lines are in, because a unit may name a definition that stands
        // further down.
        ResolveUnitSelectors(version);
    } catch (const sCatalogueFileError& error) {
        ShowMessageBox(MB_ICONWARNING, u"%s", error.message);
        return false;
    }
    return true;
}

void CMatrixCatalogue::LoadOverlayRu(CUSMWerte* version) { LoadOverlay(version, LANG_RU); }
void CMatrixCatalogue::LoadOverlayPl(CUSMWerte* version) { LoadOverlay(version, LANG_PL); }
void CMatrixCatalogue::LoadOverlayEs(CUSMWerte* version) { LoadOverlay(version, LANG_ES); }

// Fills the language with the English texts first and then lets the overlay file replace what it
// translates, so no text is left empty for want of a translation.
void CMatrixCatalogue::LoadOverlay(CUSMWerte* version, int language)
{
    // Overlay arrays start at 0 with Russian, while texts, enums and headers are indexed by the
    // language itself. In units the place is o + 1, as 0 holds the original unit.
    const int o = language - LANG_RU;
    for (Cusewert* def : *version) {
        // A definition can be shared by several versions. One already translated through another
        // version must not fall back to English.
        if (def->overlaid[o])
            continue;
        def->texts[language] = def->texts[LANG_EN];
        def->descriptions[language] = def->descriptions[LANG_EN];
        if (def->type == TYPE_MENUE)
            def->enums[language] = def->enums[LANG_EN];
        if (!def->unitSelector)
            def->units[o + 1] = def->units[0];
    }
    version->headers[language] = version->headers[LANG_EN];
    // Sized like the header list copied above, so that one menu index fits both in
    // ParseOverlayText.
    version->headerOverlaid[o].assign(static_cast<size_t>(version->headers[LANG_EN].size()), false);

    // "USM_007.tvq" leads to "USM_007_ru.tvq" in the same directory.
    const QString path = QFileInfo(version->filePath).path() + QLatin1Char('/') + QFileInfo(version->filePath).completeBaseName()
                         + QLatin1String(kOverlaySuffixes[o]) + QStringLiteral(".tvq");
    // A missing overlay leaves the defaults; one that is there and cannot be read is told.
    QByteArray bytes;
    if (sReadRefusal refusal; ReadScrambled(path, &bytes, &refusal))
        ParseOverlayText(version, language, path, bytes);
    else if (refusal.kind != EReadRefusal::Missing)
        ShowMessageBox(MB_ICONWARNING, u"%s\n%s", LoadLangString(IDS_CATALOGUE_READ_ERROR), ReadRefusalMessage(path, refusal));
}

void CMatrixCatalogue::ParseOverlayText(CUSMWerte* version, int language, const QString& path, const QByteArray& bytes)
{
    const int o = language - LANG_RU;
    try {
        for (const QString& line : ReadCatalogueLines(bytes, kOverlayCodePages[o])) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList c = SplitCatalogueColumns(line);
            // There is no opening mark to check in an overlay: each line is either a comment or
            // has exactly five columns.
            if (c.size() != kOverlayColumns)
                RaiseInvalid(path);
            if (c[0].startsWith(u"HEAD_")) {
                const int menu = CoordinateLettersToIndex(c[0].mid(5));
                if (menu < 0)
                    RaiseInvalid(path);
                // Headers for menus beyond the English list are ignored; the list is not extended.
                if (menu < version->headers[language].size()) {
                    version->headers[language][menu] = c[3];
                    version->headerOverlaid[o][static_cast<size_t>(menu)] = true;
                }
                continue;
            }
            Cusewert* def = version->FindByMacro(c[0]);
            if (!def)
                continue;
            // Makes LoadOverlay pass over this definition when another version sharing it is
            // loaded.
            def->overlaid[o] = true;
            if (!def->unitSelector)
                def->units[o + 1] = c[1];
            if (def->type == TYPE_MENUE) {
                QStringList list;
                // Parsed into a separate list, because ParseMenu clears its target and the English
                // entries may still be needed.
                ParseMenu(c[2], list);
                // A register value selects an entry by position, so a list of another length would
                // leave values without a text or give them a wrong one. The English list then
                // stays.
                if (list.size() == def->enums[language].size())
                    def->enums[language] = list;
            }
            // An empty column means not translated and leaves the English text in place; the
            // description below is treated alike.
            if (!c[3].isEmpty())
                def->texts[language] = c[3];
            if (!c[4].isEmpty())
                def->descriptions[language] = c[4];
        }
    } catch (const sCatalogueFileError& error) {
        // A malformed list in an overlay is reported like any other bad overlay line.
        ShowMessageBox(MB_ICONWARNING, u"%s", error.message.startsWith(u"Menu seltsam") ? Sprintf(LoadLangString(IDS_FILE_INVALID), path) : error.message);
    }
}
