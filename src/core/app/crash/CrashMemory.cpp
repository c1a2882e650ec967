/*
 * Gives the crash handler a snapshot of the process's mappings and ways to read memory and /proc
 * texts without allocating. ReadMemoryMaps fills static tables that the map lookups then answer
 * from, so it must run first; until then the count is 0 and FindMapEntry finds nothing.
 * ReadBuildId does not use the snapshot and takes its bytes through ReadOwnMemory. ReadProcFile
 * and ProcValue form a pair: one fetches a text, the other picks a number from it.
 */
#include "core/app/crash/CrashMemory.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr std::size_t MAPS_BUFFER_SIZE = 1024 * 1024;
constexpr int MAX_MAPS = 16384;
constexpr std::size_t MAX_NOTES = 4096;

// The raw text keeps its newlines. The second copy is cut into lines, and the entries' paths point
// into it.
char g_mapsText[MAPS_BUFFER_SIZE];
char g_mapsSplit[MAPS_BUFFER_SIZE];
std::size_t g_mapsLength = 0;
sMapEntry g_maps[MAX_MAPS];
int g_mapCount = 0;

// Leaves p on the first character that is not a lowercase hex digit; without any digit the value
// is 0.
std::uint64_t ParseHex(const char*& p)
{
    std::uint64_t v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<std::uint64_t>(c - 'a' + 10);
        else
            return v;
    }
}

// Stops at the terminator, so further calls on a short line do no harm.
void SkipField(const char*& p)
{
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

} // namespace

std::size_t ReadOwnMemory(std::uint64_t address, void* out, std::size_t length)
{
    iovec local{out, length};
    iovec remote{reinterpret_cast<void*>(address), length};
    // The kernel does the copying, so a bad address gives an error, returned as 0, instead of
    // another fault inside the handler. Callers must compare the count with what they asked for.
    const ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

int ReadMemoryMaps()
{
    g_mapsLength = 0;
    g_mapCount = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // One read may return only part of the list, so reading goes on until the end or until one
    // byte is left for the terminator.
    while (g_mapsLength + 1 < MAPS_BUFFER_SIZE) {
        const ssize_t n = read(fd, g_mapsText + g_mapsLength, MAPS_BUFFER_SIZE - 1 - g_mapsLength);
        if (n <= 0)
            break;
        g_mapsLength += static_cast<std::size_t>(n);
    }
    close(fd);
    g_mapsText[g_mapsLength] = '\0';
    std::memcpy(g_mapsSplit, g_mapsText, g_mapsLength + 1);

    // "start-end perms offset dev inode   path"
    char* line = g_mapsSplit;
    while (*line && g_mapCount < MAX_MAPS) {
        char* eol = std::strchr(line, '\n');
        if (eol)
            *eol = '\0';
        const char* p = line;
        sMapEntry& e = g_maps[g_mapCount];
        e.start = ParseHex(p);
        // A line without '-' after its first number is not counted, and the next line reuses its
        // slot.
        if (*p == '-') {
            ++p;
            e.end = ParseHex(p);
            // ParseHex stops on the space behind the number, so this call only steps over that
            // space. The same holds after the offset.
            SkipField(p);
            SkipField(p); // perms
            e.offset = ParseHex(p);
            SkipField(p);
            SkipField(p); // dev
            SkipField(p); // inode
            // The path is the whole rest of the line, including any spaces in it. It stays valid
            // until the next ReadMemoryMaps.
            e.path = p;
            ++g_mapCount;
        }
        if (!eol)
            break;
        line = eol + 1;
    }
    return g_mapCount;
}

int GetMapCount()
{
    return g_mapCount;
}

// The index is not checked: it must be at least 0 and below GetMapCount().
const sMapEntry& GetMapEntry(int index)
{
    return g_maps[index];
}

const sMapEntry* FindMapEntry(std::uint64_t address)
{
    // The end is exclusive, so an address equal to one entry's end can only match another entry.
    for (int i = 0; i < g_mapCount; ++i)
        if (address >= g_maps[i].start && address < g_maps[i].end)
            return &g_maps[i];
    return nullptr;
}

const char* GetMapsText(std::size_t& length)
{
    length = g_mapsLength;
    return g_mapsText;
}

bool ReadBuildId(std::uint64_t base, char* out, std::size_t size)
{
    Elf64_Ehdr header;
    // The entry size is checked because the loop below steps through the program headers by sizeof
    // ph.
    if (ReadOwnMemory(base, &header, sizeof header) != sizeof header || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return false;
    // The load bias: where the first loadable segment's page was placed.
    std::uint64_t bias = 0;
    bool haveBias = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr ph;
        if (ReadOwnMemory(base + header.e_phoff + static_cast<std::uint64_t>(i) * sizeof ph, &ph, sizeof ph) != sizeof ph)
            return false;
        if (ph.p_type == PT_LOAD && !haveBias) {
            // An image linked at 0x400000 gets a bias of base - 0x400000; one linked at 0 gets
            // base itself. Adding the bias to a p_vaddr gives its address in memory.
            bias = base - (ph.p_vaddr & ~static_cast<std::uint64_t>(0xFFF));
            haveBias = true;
        }
        if (ph.p_type != PT_NOTE || !haveBias)
            continue;
        unsigned char notes[MAX_NOTES];
        const std::size_t length = ReadOwnMemory(bias + ph.p_vaddr, notes, ph.p_memsz < MAX_NOTES ? ph.p_memsz : MAX_NOTES);
        std::size_t pos = 0;
        while (pos + sizeof(Elf64_Nhdr) <= length) {
            Elf64_Nhdr note;
            std::memcpy(&note, notes + pos, sizeof note);
            const std::size_t nameAt = pos + sizeof note;
            // Name and description are padded to multiples of 4. With a 4-byte name and a 20-byte
            // id, a note at 0 has its id at 16 and the next note at 36.
            const std::size_t descAt = nameAt + ((note.n_namesz + 3) & ~3u);
            // A note that reaches past the bytes read ends the search in this segment.
            if (descAt + note.n_descsz > length)
                break;
            // The four name bytes include the terminator. A 20-byte id needs 41 bytes in out; if
            // size is smaller, the note is passed over.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes + nameAt, "GNU", 4) == 0
                && note.n_descsz * 2 + 1 <= size) {
                static const char hex[] = "0123456789abcdef";
                for (std::size_t k = 0; k < note.n_descsz; ++k) {
                    out[2 * k] = hex[notes[descAt + k] >> 4];
                    out[2 * k + 1] = hex[notes[descAt + k] & 0xF];
                }
                out[note.n_descsz * 2] = '\0';
                return true;
            }
            pos = descAt + ((note.n_descsz + 3) & ~3u);
        }
    }
    return false;
}

// size must be at least 1, as the terminator is written even when nothing was read. Longer files
// are cut to size - 1 bytes, and buf stays untouched when the file cannot be opened.
bool ReadProcFile(const char* path, char* buf, std::size_t size)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t length = 0;
    while (length + 1 < size) {
        const ssize_t n = read(fd, buf + length, size - 1 - length);
        if (n <= 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    close(fd);
    buf[length] = '\0';
    return length > 0;
}

// Takes the first place where key occurs, even inside a longer word, so key must be distinctive.
// "TracerPid:" followed by a tab and 42 gives 42; a missing key looks the same as a value of 0.
unsigned long long ProcValue(const char* text, const char* key)
{
    const char* p = std::strstr(text, key);
    if (!p)
        return 0;
    p += std::strlen(key);
    while (*p == ' ' || *p == '\t' || *p == ':')
        ++p;
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + static_cast<unsigned long long>(*p - '0');
    return v;
}
