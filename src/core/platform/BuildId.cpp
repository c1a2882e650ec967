/*
 * Finds the GNU build id in the note segments of the running executable as they lie in memory, and
 * returns it as hexadecimal text. The loader's list of objects leads to the segments, and each
 * segment is walked note by note.
 */
#include "core/platform/BuildId.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <link.h>

namespace {

constexpr char GNU_NOTE_NAME[] = "GNU";

std::size_t Aligned(std::size_t size)
{
    // Rounds up to a multiple of four, to which names and descriptions are padded: 5 becomes 8, 8
    // stays 8.
    return (size + 3) & ~std::size_t(3);
}

// The build-id note among the notes of one segment.
QByteArray FindInNotes(const unsigned char* notes, std::size_t size)
{
    std::size_t at = 0;
    while (at + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + at, sizeof header);
        const std::size_t name = at + sizeof header;
        const std::size_t desc = name + Aligned(header.n_namesz);
        // A note that claims more than the segment holds ends the walk before its contents are
        // read.
        if (desc + header.n_descsz > size)
            break;
        // The name's size counts its closing zero, so "GNU" has 4 bytes.
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == sizeof GNU_NOTE_NAME
            && std::memcmp(notes + name, GNU_NOTE_NAME, sizeof GNU_NOTE_NAME) == 0)
            return QByteArray(reinterpret_cast<const char*>(notes + desc), static_cast<qsizetype>(header.n_descsz));
        at = desc + Aligned(header.n_descsz);
    }
    return {};
}

int FromMainProgram(dl_phdr_info* info, std::size_t, void* out)
{
    // The first object reported is the executable itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const auto* notes = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        const QByteArray id = FindInNotes(notes, segment.p_memsz);
        if (!id.isEmpty()) {
            *static_cast<QByteArray*>(out) = id.toHex();
            break;
        }
    }
    // A value other than zero stops the iteration, so shared libraries are not looked at.
    return 1;
}

} // namespace

QByteArray ExecutableBuildId()
{
    // Searched once, on the first call; later calls get the stored result.
    static const QByteArray id = [] {
        QByteArray found;
        dl_iterate_phdr(FromMainProgram, &found);
        return found;
    }();
    return id;
}
