/*
 * Carries a failure from an error number to a thrown CPdfError and back to readable text. A
 * library number is looked up in a table for its level, and both are packed into one code that the
 * handlers throw. PdfErrorText takes the code apart again and uses the same table for the name.
 * The program's own two file codes bypass the table and bring a path and a reason with them.
 */
#include "core/pdf/PdfError.h"

#include <QString>
#include <algorithm>
#include <array>
#include <iterator>

namespace {

// One row of the table, used in both directions: PdfLibraryErrorCode reads the level when an error
// is raised, PdfErrorText reads the name when it is shown. Rows are searched by number, so their
// order has no effect, but a number entered twice would only ever yield its first row.
struct sLibraryError
{
    // The number as the library reports it. It has to fit in 16 bits, because PdfErrorCode masks
    // off the rest and the later search by the masked number would then miss the row.
    unsigned long number;
    // An EPdfErrorLevel value; it ends up in the high 16 bits of the code.
    long level;
    const char* name;
};

// The PDF library's error numbers with the level they belong to.
constexpr sLibraryError LIBRARY_ERRORS[] = {
    {0x1001, PDF_LEVEL_OBJECT, "array count error"},
    {0x1002, PDF_LEVEL_OBJECT, "array item not found"},
    {0x1003, PDF_LEVEL_OBJECT, "array item unexpected type"},
    {0x1004, PDF_LEVEL_OBJECT, "binary length error"},
    {0x1005, PDF_LEVEL_GENERAL, "cannot get palette"},
    {0x1007, PDF_LEVEL_OBJECT, "dict count error"},
    {0x1008, PDF_LEVEL_OBJECT, "dict item not found"},
    {0x1009, PDF_LEVEL_OBJECT, "dict item unexpected type"},
    {0x100A, PDF_LEVEL_OBJECT, "dict stream length not found"},
    {0x100B, PDF_LEVEL_SIGNATURE, "doc encryptdict not found"},
    {0x100C, PDF_LEVEL_DOCUMENT, "doc invalid object"},
    {0x100E, PDF_LEVEL_OBJECT, "duplicate registration"},
    {0x100F, PDF_LEVEL_GENERAL, "exceed jww code num limit"},
    {0x1011, PDF_LEVEL_SIGNATURE, "encrypt invalid password"},
    {0x1013, PDF_LEVEL_OBJECT, "err unknown class"},
    {0x1014, PDF_LEVEL_PAGE, "exceed gstate limit"},
    {0x1015, PDF_LEVEL_GENERAL, "out of memory"},
    {0x1016, PDF_LEVEL_FILE, "file io error"},
    {0x1017, PDF_LEVEL_FILE, "file open error"},
    {0x1019, PDF_LEVEL_GENERAL, "font exists"},
    {0x101A, PDF_LEVEL_GENERAL, "font invalid widths table"},
    {0x101B, PDF_LEVEL_GENERAL, "invalid afm header"},
    {0x101C, PDF_LEVEL_DOCUMENT, "invalid annotation"},
    {0x101E, PDF_LEVEL_GENERAL, "invalid bit per component"},
    {0x101F, PDF_LEVEL_GENERAL, "invalid char metrics data"},
    {0x1020, PDF_LEVEL_GENERAL, "invalid color space"},
    {0x1021, PDF_LEVEL_GENERAL, "invalid compression mode"},
    {0x1022, PDF_LEVEL_GENERAL, "invalid date time"},
    {0x1023, PDF_LEVEL_DOCUMENT, "invalid destination"},
    {0x1025, PDF_LEVEL_DOCUMENT, "invalid document"},
    {0x1026, PDF_LEVEL_DOCUMENT, "invalid document state"},
    {0x1027, PDF_LEVEL_GENERAL, "invalid encoder"},
    {0x1028, PDF_LEVEL_GENERAL, "invalid encoder type"},
    {0x102B, PDF_LEVEL_GENERAL, "invalid encoding name"},
    {0x102C, PDF_LEVEL_SIGNATURE, "invalid encrypt key len"},
    {0x102D, PDF_LEVEL_GENERAL, "invalid fontdef data"},
    {0x102E, PDF_LEVEL_GENERAL, "invalid fontdef type"},
    {0x102F, PDF_LEVEL_GENERAL, "invalid font name"},
    {0x1030, PDF_LEVEL_GENERAL, "invalid image"},
    {0x1031, PDF_LEVEL_GENERAL, "invalid jpeg data"},
    {0x1032, PDF_LEVEL_GENERAL, "invalid n data"},
    {0x1033, PDF_LEVEL_OBJECT, "invalid object"},
    {0x1034, PDF_LEVEL_OBJECT, "invalid obj id"},
    {0x1035, PDF_LEVEL_GENERAL, "invalid operation"},
    {0x1036, PDF_LEVEL_DOCUMENT, "invalid outline"},
    {0x1037, PDF_LEVEL_PAGE, "invalid page"},
    {0x1038, PDF_LEVEL_PAGE, "invalid pages"},
    {0x1039, PDF_LEVEL_GENERAL, "invalid parameter"},
    {0x103B, PDF_LEVEL_GENERAL, "invalid png image"},
    {0x103C, PDF_LEVEL_GENERAL, "invalid stream"},
    {0x103D, PDF_LEVEL_DOCUMENT, "missing file name entry"},
    {0x103F, PDF_LEVEL_GENERAL, "invalid ttc file"},
    {0x1040, PDF_LEVEL_GENERAL, "invalid ttc index"},
    {0x1041, PDF_LEVEL_GENERAL, "invalid wx data"},
    {0x1042, PDF_LEVEL_GENERAL, "item not found"},
    {0x1043, PDF_LEVEL_GENERAL, "libpng error"},
    {0x1044, PDF_LEVEL_OBJECT, "name invalid value"},
    {0x1045, PDF_LEVEL_OBJECT, "name out of range"},
    {0x1048, PDF_LEVEL_PAGE, "page invalid param count"},
    {0x1049, PDF_LEVEL_PAGE, "pages missing kids entry"},
    {0x104A, PDF_LEVEL_PAGE, "page cannot find object"},
    {0x104B, PDF_LEVEL_PAGE, "page cannot get root pages"},
    {0x104C, PDF_LEVEL_PAGE, "page cannot restore gstate"},
    {0x104D, PDF_LEVEL_PAGE, "page cannot set parent"},
    {0x104E, PDF_LEVEL_PAGE, "page font not found"},
    {0x104F, PDF_LEVEL_PAGE, "page invalid font"},
    {0x1050, PDF_LEVEL_PAGE, "page invalid font size"},
    {0x1051, PDF_LEVEL_PAGE, "page invalid gmode"},
    {0x1052, PDF_LEVEL_PAGE, "page invalid index"},
    {0x1053, PDF_LEVEL_PAGE, "page invalid rotate value"},
    {0x1054, PDF_LEVEL_PAGE, "page invalid size"},
    {0x1055, PDF_LEVEL_PAGE, "page invalid xobject"},
    {0x1056, PDF_LEVEL_PAGE, "page out of range"},
    {0x1057, PDF_LEVEL_OBJECT, "real out of range"},
    {0x1058, PDF_LEVEL_FILE, "stream eof"},
    {0x1059, PDF_LEVEL_FILE, "stream readln continue"},
    {0x105B, PDF_LEVEL_OBJECT, "string out of range"},
    {0x105C, PDF_LEVEL_GENERAL, "this func was skipped"},
    {0x105D, PDF_LEVEL_GENERAL, "ttf cannot embedding font"},
    {0x105E, PDF_LEVEL_GENERAL, "ttf invalid cmap"},
    {0x105F, PDF_LEVEL_GENERAL, "ttf invalid format"},
    {0x1060, PDF_LEVEL_GENERAL, "ttf missing table"},
    {0x1061, PDF_LEVEL_GENERAL, "unsupported font type"},
    {0x1062, PDF_LEVEL_GENERAL, "unsupported func"},
    {0x1063, PDF_LEVEL_GENERAL, "unsupported jpeg format"},
    {0x1064, PDF_LEVEL_GENERAL, "unsupported type1 font"},
    {0x1065, PDF_LEVEL_DOCUMENT, "xref count error"},
    {0x1066, PDF_LEVEL_GENERAL, "zlib error"},
    {0x1067, PDF_LEVEL_PAGE, "invalid page index"},
    {0x1068, PDF_LEVEL_DOCUMENT, "invalid uri"},
    {0x1069, PDF_LEVEL_PAGE, "page layout out of range"},
    {0x1070, PDF_LEVEL_PAGE, "page mode out of range"},
    {0x1071, PDF_LEVEL_PAGE, "page num style out of range"},
    {0x1072, PDF_LEVEL_DOCUMENT, "annot invalid icon"},
    {0x1073, PDF_LEVEL_DOCUMENT, "annot invalid border style"},
    {0x1074, PDF_LEVEL_PAGE, "page invalid direction"},
    {0x1075, PDF_LEVEL_GENERAL, "invalid font"},
    {0x1076, PDF_LEVEL_PAGE, "page insufficient space"},
    {0x1077, PDF_LEVEL_PAGE, "page invalid display time"},
    {0x1078, PDF_LEVEL_PAGE, "page invalid transition time"},
    {0x1079, PDF_LEVEL_PAGE, "invalid page slideshow type"},
    {0x1080, PDF_LEVEL_PAGE, "ext gstate out of range"},
    {0x1081, PDF_LEVEL_PAGE, "invalid ext gstate"},
    {0x1082, PDF_LEVEL_PAGE, "ext gstate read only"},
    {0x1083, PDF_LEVEL_GENERAL, "invalid u3d data"},
    {0x1084, PDF_LEVEL_DOCUMENT, "name cannot get names"},
    {0x1085, PDF_LEVEL_GENERAL, "invalid icc component num"},};

// Indexed by the EPdfErrorLevel value, so the order has to follow that enum: 3 is PDF_LEVEL_PAGE
// and gives "page". A level added to the enum needs its name at the same position here, or its
// number is printed instead.
constexpr std::array<const char*, 6> LEVEL_NAMES = {"general", "object", "file", "page", "document", "signature"};

// Gives null for a number that is not listed, and both callers have a fallback for that. The
// result points into the constant table, so it stays valid for the whole run and nobody frees it.
const sLibraryError* FindLibraryError(unsigned long number)
{
    const auto it = std::find_if(std::begin(LIBRARY_ERRORS), std::end(LIBRARY_ERRORS),
                                 [number](const sLibraryError& e) { return e.number == number; });
    // The end position must not be dereferenced, so it is turned into null first.
    return it == std::end(LIBRARY_ERRORS) ? nullptr : &*it;
}

} // namespace

// Throws a code without path or reason. It must not be called from inside a libharu callback,
// where the exception would have to pass through C code; CPdfDocument notes the error there and
// calls this later.
void PdfKitErrorHandler(long code)
{
    throw CPdfError(code);
}

// The path and reason travel beside the code, not in it. PdfErrorText prints them for
// PDF_ERR_OPEN_READ and PDF_ERR_CREATE only; with another code they can be read from the exception
// but do not show in the text.
void PdfFileError(long code, const QString& path, const QString& reason)
{
    throw CPdfError(code, path, reason);
}

// For example 0x1052, "page invalid index", is listed with level 3 and becomes 0x31052, while
// 0x1035 has level 0 and stays 0x1035.
long PdfLibraryErrorCode(unsigned long libraryError)
{
    const sLibraryError* e = FindLibraryError(libraryError);
    // An unlisted number is filed under the general level rather than dropped, so its low 16 bits
    // can still be shown.
    return PdfErrorCode(e ? e->level : PDF_LEVEL_GENERAL, static_cast<long>(libraryError));
}

// Undoes the packing: 0x31052 splits into level 3 and number 0x1052 and reads "page (page invalid
// index)".
QByteArray PdfErrorText(const CPdfError& error)
{
    const long code = error.Code();
    // The mask keeps the level between 0 and 65535 even when the code is negative, where the shift
    // alone would give a negative level.
    const long level = (code >> 16) & 0xFFFF;
    const unsigned long number = static_cast<unsigned long>(code & 0xFFFF);
    // A level beyond the names is printed in decimal, so level 7 starts the text with "7".
    const QByteArray levelName = level >= 0 && level < long(LEVEL_NAMES.size())
                                     ? QByteArray(LEVEL_NAMES[static_cast<std::size_t>(level)])
                                     : QByteArray::number(level);
    // The separator is part of the piece: an empty path or reason leaves no stray space or colon
    // behind.
    const QByteArray file = error.Path().isEmpty() ? QByteArray() : ' ' + error.Path().toUtf8();
    const QByteArray reason = error.Reason().isEmpty() ? QByteArray() : ": " + error.Reason().toUtf8();
    QByteArray name;
    // The whole code is compared, level included, and ahead of the table: numbers 3 and 4 have no
    // row there and would come out as "error 0x3" and "error 0x4". Other unlisted numbers do end
    // that way, with only the digits put in capitals: 0x10ab gives "error 0x10AB".
    if (code == PDF_ERR_OPEN_READ)
        name = "cannot open the file" + file + " for reading" + reason;
    else if (code == PDF_ERR_CREATE)
        name = "cannot create the file" + file + reason;
    else if (const sLibraryError* e = FindLibraryError(number))
        name = e->name;
    else
        name = "error 0x" + QByteArray::number(static_cast<qulonglong>(number), 16).toUpper();
    return levelName + " (" + name + ")";
}
