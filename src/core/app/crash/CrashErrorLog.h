#pragma once
// The text of "ERRORLOG.TXT": what crashed, where, on which system, the registers, the
// code and stack bytes and the loaded modules. Async-signal-safe.
#include <csignal>
#include <cstdint>

// The exception text of a signal and its reason code ("an Access Violation", ...).
const char* CrashExceptionText(int signal, int code);
// The code written beside it: the signal number in the high 16 bits and the reason code in
// the low 16 bits.
std::uint32_t CrashExceptionCode(int signal, int code);

// Writes the byte-order mark and the whole log to fd (the maps must have been read).
void WriteErrorLog(int fd, int signal, const siginfo_t* info, const void* context);
// The stack from sp up to the end of its mapping, at most STACK_DUMP_MAX bytes.
void DumpStack(int fd, std::uint64_t sp);
void DumpModuleList(int fd);

constexpr std::uint64_t STACK_DUMP_MAX = 0x3000;
