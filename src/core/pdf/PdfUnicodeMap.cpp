/*
 * Builds a character map in which each two-byte code outside the surrogates stands for the same
 * UTF-16 character, and writes it over the ToUnicode stream a font already has. The map is plain
 * text, made of ranges grouped into sections of limited size.
 */
#include "core/pdf/PdfUnicodeMap.h"

#include <hpdf_objects.h>
#include <hpdf_streams.h>

namespace {

// A text map section may hold at most 100 ranges.
constexpr int RANGES_PER_SECTION = 100;
constexpr int SURROGATES_FIRST = 0xD8, SURROGATES_LAST = 0xDF;

} // namespace

QByteArray PdfIdentityUnicodeMap()
{
    QByteArray ranges;
    int inSection = 0;
    QByteArray sections;
    const auto endSection = [&] {
        // Keeps the last call from writing an empty section when the ranges have just filled one.
        if (inSection == 0)
            return;
        sections += QByteArray::number(inSection) + " beginbfrange\n" + ranges + "endbfrange\n";
        ranges.clear();
        inSection = 0;
    };
    // One range for each high byte, 256 less 8 surrogate ones: 248 ranges in sections of 100, 100
    // and 48.
    for (int high = 0; high <= 0xFF; ++high) {
        if (high >= SURROGATES_FIRST && high <= SURROGATES_LAST)
            continue;
        const QByteArray h = QByteArray::number(high, 16).rightJustified(2, '0').toUpper();
        // For high byte 4 this gives "<0400> <04FF> <0400>".
        ranges += "<" + h + "00> <" + h + "FF> <" + h + "00>\n";
        if (++inSection == RANGES_PER_SECTION)
            endSection();
    }
    endSection();
    return "/CIDInit /ProcSet findresource begin\n"
           "12 dict begin\n"
           "begincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n"
           "/CMapType 2 def\n"
           "1 begincodespacerange\n"
           "<0000> <FFFF>\n"
           "endcodespacerange\n" +
           sections +
           "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
}

bool ReplacePdfUnicodeMap(HPDF_Font font)
{
    auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream)
        return false;
    // Writing appends to the stream, so the old map has to go first.
    HPDF_MemStream_FreeData(map->stream);
    const QByteArray text = PdfIdentityUnicodeMap();
    return HPDF_Stream_WriteStr(map->stream, text.constData()) == HPDF_OK &&
           HPDF_Dict_AddName(map, "CMapName", "Adobe-Identity-UCS") == HPDF_OK;
}
