#pragma once
// Our own memory and mappings as seen from the crash handler: reads that cannot fault and
// the list of mappings from /proc/self/maps. Async-signal-safe.
#include <cstddef>
#include <cstdint>

struct sMapEntry
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    // Set by the reader, empty for anonymous mappings. No default text: the reader's table
    // of entries then starts as zeros, which the program loader need not write at every
    // start (a pointer per entry).
    const char* path = nullptr;
};

// Copies up to length bytes from our own address space; returns how many could be read.
std::size_t ReadOwnMemory(std::uint64_t address, void* out, std::size_t length);

// Reads /proc/self/maps into the process-wide buffer and splits it into entries; the
// number of entries (0 when it cannot be read).
int ReadMemoryMaps();
int GetMapCount();
const sMapEntry& GetMapEntry(int index);
// The entry that holds the address, or null.
const sMapEntry* FindMapEntry(std::uint64_t address);
// The raw text as read (its lines ended by '\0' after splitting).
const char* GetMapsText(std::size_t& length);

// The GNU build id of the ELF image mapped at base as hex digits; false when there is none.
bool ReadBuildId(std::uint64_t base, char* out, std::size_t size);

// Reads a small /proc file into buf (terminated); false when it cannot be read.
bool ReadProcFile(const char* path, char* buf, std::size_t size);
// The number after key in a /proc text of "key: value" lines; 0 when absent.
unsigned long long ProcValue(const char* text, const char* key);
