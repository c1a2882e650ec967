#include "core/config/parsets/ParFileReader.h"
#include "core/config/parsets/ParFileFormat.h"

#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/CodePage.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/Scan.h"
#include "core/util/StringUtils.h"
#include "core/util/TextFile.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace {

enum class EForm { Current, Ansi };

class CParFileReader
{
public:
    CParFileReader(const CCatalogueMeter* meter, QIODevice& file, const QString& fileName,
                   CParProtCore::ParList& list, bool strict, QString& errorText, QObject* owner)
        : m_meter(meter), m_file(file), m_fileName(fileName), m_list(list), m_strict(strict), m_errors(errorText),
          m_owner(owner)
    {
    }

    bool Read();

private:
    bool ReadLine(QString& line);
    // A file in an encoding of no form is refused naming it: UTF-16, or a file of the UTF-8
    // forms saved without the byte-order mark that tells them (first is its first line).
    bool CheckUtf16(const QByteArray& head);
    bool CheckUtf8Mark(const QByteArray& head, const QString& first);
    // Abandons the file with a numbered reason at the current line.
    bool Fail(unsigned reason) { return Fail(LoadLangString(reason)); }
    bool Fail(const QString& reason);
    bool ReadVersionLine();
    bool ReadHeader(bool fiveOnly);
    bool ReadRows();
    // False when the row abandons the file.
    bool ReadRow(const QString& line, const QStringList& fields);
    void BadRow(const QString& line, const QString& message);
    const Cusewert* FindMacro(const QString& macro) const;
    // Whether the value column reads as the registers, which written holds in that form.
    bool ValueMatchesRegisters(const Cusewert* def, const QString& value, const std::uint16_t* registers,
                               QString& written) const;

    const CCatalogueMeter* m_meter;
    QIODevice& m_file;
    const QString& m_fileName;
    CParProtCore::ParList& m_list;
    const bool m_strict;
    QString& m_errors;
    QObject* m_owner; // of the lenient mode's boxes
    EForm m_form = EForm::Current;
    int m_line = 0;
    QChar m_separator;
    int m_columns = 0;
    bool m_bad = false;
    QSet<const Cusewert*> m_listed; // every parameter a row named, good or bad
};

bool CParFileReader::ReadLine(QString& line)
{
    return m_form == EForm::Ansi ? ReadLineCp(m_file, CP_ACP, line) : ReadLineUtf8(m_file, line);
}

bool CParFileReader::Fail(const QString& reason)
{
    const QString message = Sprintf(u"%s %s\n%s %d\n%s", LoadLangString(IDS_RECORD_FILE), m_fileName,
                                     LoadLangString(IDS_LINE), m_line, reason);
    if (m_strict) {
        m_errors += message;
    } else {
        // Shown, and nothing of the file is offered as bad rows to go on without.
        m_errors.clear();
        ShowMessageBoxFor(m_owner, MB_OK | MB_ICONWARNING, u"%s", message);
    }
    return false;
}

bool CParFileReader::CheckUtf16(const QByteArray& head)
{
    // A mark of its own, or the zero bytes its Latin letters carry.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || head.contains('\0'))
        return Fail(IDS_PARFILE_UTF16);
    return true;
}

bool CParFileReader::CheckUtf8Mark(const QByteArray& head, const QString& first)
{
    if (!first.startsWith(PARFILE_TAG) && !first.startsWith(PARFILE_TAG_V1) && !first.startsWith(PARFILE_TAG_UNTAGGED))
        return true;
    // Its letters would be read in the wrong code page: which one it was saved in, as far as
    // the bytes tell.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(head);
    return Fail(Sprintf(LoadLangString(IDS_PARFILE_NO_UTF8_MARK),
                        LoadLangString(utf8.hasError() ? IDS_ENCODING_CODE_PAGE : IDS_ENCODING_UTF8_NO_MARK)));
}

bool CParFileReader::ValueMatchesRegisters(const Cusewert* def, const QString& value, const std::uint16_t* registers,
                                           QString& written) const
{
    // Compared in the value column's own form, so a value rounded for the file matches the
    // registers it was made from, whatever decimal point the file was written with.
    const Cusewert* variant = def->VariantOrSelf(m_meter);
    variant->FormatRaw(written, registers, true);
    std::uint16_t typed[kMaxRegisterCount] = {};
    QString typedText;
    return def->ParseToRegisters(m_meter, value, typed, true)
        && variant->FormatRaw(typedText, typed, true).trimmed() == written.trimmed();
}

const Cusewert* CParFileReader::FindMacro(const QString& macro) const
{
    // The check reads on a thread of its own: it looks in the meter's version only and
    // leaves the catalogue's list of missing macros to the user-interface thread.
    if (m_strict) {
        const CUSMWerte* version = m_meter ? m_meter->GetUsmWerte() : nullptr;
        return version ? version->FindByMacro(macro) : nullptr;
    }
    CMatrixCatalogue* catalogue = MeterCatalogue();
    return catalogue && m_meter ? catalogue->FindByMacro(m_meter, macro) : nullptr;
}

bool CParFileReader::ReadVersionLine()
{
    QString line;
    if (!ReadLine(line))
        return Fail(IDS_PARFILE_END);
    CScanner scan(QStringView(line).mid(PARFILE_VERSION_LINE.size()));
    int number = 0;
    if (!line.startsWith(PARFILE_VERSION_LINE) || !scan.Int(number))
        return Fail(IDS_PARFILE_NOT_PARFILE);
    const CUSMWerte* version = m_meter ? m_meter->GetUsmWerte() : nullptr;
    if (m_strict && (!version || version->versionNumber != number))
        return Fail(IDS_PARFILE_WRONG_VERSION);
    return true;
}

bool CParFileReader::ReadHeader(bool fiveOnly)
{
    QString header;
    if (!ReadLine(header))
        return Fail(IDS_PARFILE_END);
    m_errors += header + u'\n';
    m_line = 2;
    m_separator = FindCsvSeparator(header);
    if (m_separator.isNull())
        return Fail(IDS_PARFILE_NO_SEPARATOR);
    QStringList fields;
    m_columns = SplitString(header, m_separator, fields);
    if (m_columns != PARFILE_COLUMNS_V1 && (fiveOnly || m_columns != PARFILE_COLUMNS))
        return Fail(IDS_PARFILE_FIVE_COLUMNS);
    return true;
}

void CParFileReader::BadRow(const QString& line, const QString& message)
{
    m_bad = true;
    // The ANSI form names only the fault.
    m_errors += (m_form == EForm::Ansi ? QString() : line + QStringLiteral(": ")) + message + u'\n';
}

bool CParFileReader::ReadRow(const QString& line, const QStringList& fields)
{
    const Cusewert* def = FindMacro(fields[PARCOL_MACRO]);
    if (!def) {
        BadRow(line, Sprintf(LoadLangString(IDS_MACRO_NOT_FOUND), fields[PARCOL_MACRO]));
        return true;
    }
    // A set holds each parameter once: a file naming one twice (rows repeated) is not one
    // meter's set, and which of its values would count is unknown.
    if (m_listed.contains(def))
        return Fail(Sprintf(LoadLangString(IDS_PARFILE_LISTED_TWICE), def->macro));
    m_listed.insert(def);
    CParProtCore::sParWert entry;
    entry.def = def;
    entry.line = m_line;
    entry.value = fields[PARCOL_VALUE];
    entry.fileForm = true;
    bool converted = false;
    std::uint16_t regs[kMaxRegisterCount] = {};
    if (m_columns == PARFILE_COLUMNS) {
        entry.hex = fields[PARCOL_HEX];
        entry.exact = fields[PARCOL_EXACT];
        converted = def->ParseHexRegisters(m_meter, entry.hex, regs);
        // The hexadecimal column is what gets written: a value edited without it would
        // leave the meter as it was while the writer said it was done.
        QString written;
        if (converted && !ValueMatchesRegisters(def, entry.value, regs, written)) {
            BadRow(line, Sprintf(LoadLangString(IDS_PARFILE_VALUE_NOT_HEX), m_line, entry.value, entry.hex, written));
            return true;
        }
        // A good value beside a broken hexadecimal: the fault is the column that counts.
        std::uint16_t typed[kMaxRegisterCount] = {};
        if (!converted && def->ParseToRegisters(m_meter, entry.value, typed, true)) {
            BadRow(line, Sprintf(LoadLangString(IDS_PARFILE_INVALID_HEX), entry.hex));
            return true;
        }
    } else {
        converted = def->ParseToRegisters(m_meter, entry.value, regs, true);
    }
    if (!converted) {
        BadRow(line, LoadLangString(IDS_INVALID_VALUE) + QStringLiteral(": ") + entry.value);
        return true;
    }
    // Written, the value goes into the meter history as the file has it.
    QString notHeld;
    entry.regs = HeldAsTypedRegisters(def, m_meter, regs, entry.value, true, &notHeld);
    if (!entry.regs) {
        BadRow(line, notHeld);
        return true;
    }
    m_list.push_back(entry);
    return true;
}

bool CParFileReader::ReadRows()
{
    static const QRegularExpression coordinate(QStringLiteral("^[A-Z]{1,2}-\\s*[+-]?\\d"));
    QString line;
    QStringList fields;
    while (ReadLine(line)) {
        ++m_line;
        if (SplitString(line, m_separator, fields) != m_columns)
            return Fail(m_columns == PARFILE_COLUMNS ? IDS_PARFILE_SEVEN_COLUMNS : IDS_PARFILE_FIVE_COLUMNS);
        if (m_form == EForm::Ansi && !coordinate.match(fields[PARCOL_COORDINATE]).hasMatch())
            return Fail(IDS_PARFILE_BAD_COORDINATE);
        if (!ReadRow(line, fields))
            return false;
    }
    return true;
}

bool CParFileReader::Read()
{
    m_errors.clear();
    const QByteArray head = m_file.peek(PARAMETER_FILE_MAX_BYTES);
    if (!CheckUtf16(head))
        return false;
    m_form = SkipUtf8Bom(m_file) ? EForm::Current : EForm::Ansi;
    QString first;
    if (!ReadLine(first))
        return Fail(IDS_PARFILE_END);
    m_line = 1;
    m_errors += first + u'\n';
    if (m_form == EForm::Ansi && !CheckUtf8Mark(head, first))
        return false;
    if (m_form == EForm::Current) {
        if (first.startsWith(PARFILE_TAG) || first.startsWith(PARFILE_TAG_V1)) {
            if (!ReadVersionLine())
                return false;
        } else if (!first.startsWith(PARFILE_TAG_UNTAGGED)) {
            return Fail(IDS_PARFILE_NOT_PARFILE);
        }
    } else if (m_strict && !first.startsWith(PARFILE_ANSI_TITLES[0]) && !first.startsWith(PARFILE_ANSI_TITLES[1])) {
        return Fail(IDS_PARFILE_NOT_PARFILE);
    }
    if (!ReadHeader(m_form == EForm::Ansi) || !ReadRows())
        return false;
    if (!m_bad)
        m_errors.clear();
    return !m_bad;
}

} // namespace

bool ReadParameterDevice(const CCatalogueMeter* meter, QIODevice& file, const QString& fileName,
                         CParProtCore::ParList& list, bool strict, QString& errorText, QObject* owner)
{
    if (file.size() > PARAMETER_FILE_MAX_BYTES) {
        const QString message = FileTooLargeMessage(fileName, file.size(), PARAMETER_FILE_MAX_BYTES);
        errorText = strict ? message : QString();
        if (!strict)
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", message);
        return false;
    }
    CParFileReader reader(meter, file, fileName, list, strict, errorText, owner);
    const bool ok = reader.Read();
    const auto* device = qobject_cast<const QFileDevice*>(&file);
    if (!device || device->error() == QFileDevice::NoError)
        return ok;
    // The device failed under the reader: not a fault of the file's format.
    const QString message = Sprintf(u"%s %s\r%s", LoadLangString(IDS_LISTS_READ_ERROR), fileName, file.errorString());
    if (strict)
        errorText += message;
    else
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", message);
    return false;
}

bool ReadParameterFile(const CCatalogueMeter* meter, const QString& fileName, CParProtCore::ParList& list, bool strict,
                       QString& errorText, QObject* owner)
{
    CReadableFile file(fileName);
    sReadRefusal refusal;
    if (!OpenTextFileToRead(file, PARAMETER_FILE_MAX_BYTES, &refusal)) {
        const QString message =
            ReadRefusalMessage(fileName, refusal, Sprintf(LoadLangString(IDS_CANNOT_OPEN), fileName));
        errorText = strict ? message : QString();
        if (!strict)
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", message);
        return false;
    }
    return ReadParameterDevice(meter, file, fileName, list, strict, errorText, owner);
}
