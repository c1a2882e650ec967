#pragma once
// "CRASH.DMP": our own snapshot of the crashed process (format in docs/crash-report.md).
// Async-signal-safe.
#include <csignal>
#include <cstdint>

constexpr char CRASH_DUMP_MAGIC[8] = {'Q', 'V', 'C', 'R', 'A', 'S', 'H', '1'};

enum eCrashDumpRecord : std::uint32_t {
    DUMP_SIGNAL = 1,    // signal, reason code, errno, pid, tid, fault address, time
    DUMP_REGISTERS = 2, // the general registers of the kernel's signal context
    DUMP_CODE = 3,      // address, then the bytes at the instruction pointer
    DUMP_STACK = 4,     // address, then the stack bytes
    DUMP_MAPS = 5,      // the text of /proc/self/maps
    DUMP_PROGRAM = 6,   // program path and its MD5, each ended by a zero byte
};

// Writes the dump to fd (the maps must have been read).
void WriteCrashDump(int fd, int signal, const siginfo_t* info, const void* context);
