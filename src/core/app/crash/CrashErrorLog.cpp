#include "core/app/crash/CrashErrorLog.h"
#include "core/app/crash/CrashContext.h"
#include "core/app/crash/CrashLog.h"
#include "core/app/crash/CrashMemory.h"
#include "core/app/crash/CrashSetup.h"

#include <cstring>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int CODE_BYTES = 16;

// Codes up to 0 (SI_USER, SI_QUEUE, SI_TKILL, ...) mark a signal that was sent rather than
// raised by a fault; such a signal carries the sender instead of an address.
bool IsSentSignal(int code)
{
    return code <= 0;
}
constexpr int WORDS_PER_LINE = 4;
// The user address space of a 64-bit process: 47 bits.
constexpr unsigned long long USER_ADDRESS_SPACE_KB = (1ULL << 47) / 1024;

unsigned long long KbToMb(unsigned long long kb)
{
    return (kb + 1023) / 1024;
}

void WriteMemoryLines(int fd)
{
    char meminfo[4096];
    char status[4096];
    if (!ReadProcFile("/proc/meminfo", meminfo, sizeof meminfo))
        meminfo[0] = '\0';
    if (!ReadProcFile("/proc/self/status", status, sizeof status))
        status[0] = '\0';
    const unsigned long long total = ProcValue(meminfo, "MemTotal:");
    const unsigned long long available = ProcValue(meminfo, "MemAvailable:");
    const unsigned long long swapTotal = ProcValue(meminfo, "SwapTotal:");
    const unsigned long long swapFree = ProcValue(meminfo, "SwapFree:");
    const unsigned long long vmSize = ProcValue(status, "VmSize:");
    const unsigned long long inUse = total > 0 && available <= total ? (total - available) * 100 / total : 0;
    CrashLogPrintf(fd, "%llu%% memory in use.\r\n", inUse);
    CrashLogPrintf(fd, "%llu MBytes physical memory.\r\n", KbToMb(total));
    CrashLogPrintf(fd, "%llu MBytes physical memory free.\r\n", KbToMb(available));
    CrashLogPrintf(fd, "%llu MBytes swap space.\r\n", KbToMb(swapTotal));
    CrashLogPrintf(fd, "%llu MBytes swap space free.\r\n", KbToMb(swapFree));
    CrashLogPrintf(fd, "%llu MBytes user address space.\r\n", KbToMb(USER_ADDRESS_SPACE_KB));
    CrashLogPrintf(fd, "%llu MBytes user address space free.\r\n", KbToMb(USER_ADDRESS_SPACE_KB - vmSize));
}

void WriteContext(int fd, const void* context)
{
    CrashLogPrintf(fd, "\r\nContext:\r\n");
#if defined(__x86_64__)
    const auto& r = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    auto u = [&r](int i) { return static_cast<unsigned long long>(r[i]); };
    CrashLogPrintf(fd, "RDI:    0x%016llx  RSI: 0x%016llx  RAX:   0x%016llx\r\n", u(REG_RDI), u(REG_RSI), u(REG_RAX));
    CrashLogPrintf(fd, "RBX:    0x%016llx  RCX: 0x%016llx  RDX:   0x%016llx\r\n", u(REG_RBX), u(REG_RCX), u(REG_RDX));
    CrashLogPrintf(fd, "RIP:    0x%016llx  RBP: 0x%016llx  SegCs: 0x%04llx\r\n", u(REG_RIP), u(REG_RBP),
                   u(REG_CSGSFS) & 0xFFFF);
    CrashLogPrintf(fd, "EFlags: 0x%08llx          RSP: 0x%016llx  Err:   0x%08llx\r\n", u(REG_EFL), u(REG_RSP),
                   u(REG_ERR));
    CrashLogPrintf(fd, "R8:     0x%016llx  R9:  0x%016llx  R10:   0x%016llx  R11: 0x%016llx\r\n", u(REG_R8), u(REG_R9),
                   u(REG_R10), u(REG_R11));
    CrashLogPrintf(fd, "R12:    0x%016llx  R13: 0x%016llx  R14:   0x%016llx  R15: 0x%016llx\r\n", u(REG_R12),
                   u(REG_R13), u(REG_R14), u(REG_R15));
#else
    (void)context;
    CrashLogPrintf(fd, "(not available on this processor)\r\n");
#endif
}

bool IsWriteFault(const void* context)
{
#if defined(__x86_64__)
    // Bit 1 of the page-fault error code: the access was a write.
    return (static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
    return false;
#endif
}

void WriteVersionLines(int fd, bool ours)
{
    const sCrashSetup& s = g_crashSetup;
    const int none[4] = {};
    const int* fv = ours ? s.fileVersion : none;
    const int* pv = ours ? s.productVersion : none;
    CrashLogPrintf(fd, "Version Information:\r\n");
    CrashLogPrintf(fd, "   Company:    %s\r\n", ours ? s.company : "");
    CrashLogPrintf(fd, "   Product:    %s\r\n", ours ? s.product : "");
    CrashLogPrintf(fd, "   FileDesc:   %s\r\n", ours ? s.description : "");
    CrashLogPrintf(fd, "   FileVer:    %d.%d.%d.%d\r\n", fv[0], fv[1], fv[2], fv[3]);
    CrashLogPrintf(fd, "   ProdVer:    %d.%d.%d.%d\r\n", pv[0], pv[1], pv[2], pv[3]);
}

void WriteModuleEntry(int fd, int number, const char* path, std::uint64_t base, std::uint64_t end)
{
    CrashLogPrintf(fd, "Module %d\r\n%s\r\n", number, path);
    CrashLogPrintf(fd, "Image Base: 0x%016llx  Image Size: 0x%08llx\r\n", static_cast<unsigned long long>(base),
                   static_cast<unsigned long long>(end - base));
    char buildId[130];
    if (!ReadBuildId(base, buildId, sizeof buildId))
        std::strcpy(buildId, "(none)");
    CrashLogPrintf(fd, "Build ID:   %s\r\n", buildId);
    long long fileSize = 0;
    char fileTime[64] = "";
    // Looked at, not opened: what took the module's name since it was mapped may be a pipe.
    struct stat st;
    if (stat(path, &st) == 0) {
        fileSize = static_cast<long long>(st.st_size);
        FormatFileTimeText(fileTime, sizeof fileTime, st.st_mtime, g_crashSetup.utcOffset);
    }
    CrashLogPrintf(fd, "File Size:  %-10lld  File Time:  %s\r\n", fileSize, fileTime);
    WriteVersionLines(fd, std::strcmp(path, g_crashSetup.programPath) == 0);
    CrashLogPrintf(fd, "\r\n");
}

} // namespace

const char* CrashExceptionText(int signal, int code)
{
    // A signal that another process (or kill, raise, abort) sent says nothing of a fault.
    if (IsSentSignal(code))
        return "an Unknown exception type";
    switch (signal) {
    case SIGSEGV:
        return "an Access Violation";
    case SIGBUS:
        return code == BUS_ADRALN ? "a Datatype Misalignment" : "an In Page Error";
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? "a Privileged Instruction" : "an Illegal Instruction";
    case SIGTRAP:
        return "a Breakpoint";
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return "an Integer Divide by Zero";
        case FPE_INTOVF: return "an Integer Overflow";
        case FPE_FLTDIV: return "a Float Divide by Zero";
        case FPE_FLTOVF: return "a Float Overflow";
        case FPE_FLTUND: return "a Float Underflow";
        case FPE_FLTRES: return "a Float Inexact Result";
        case FPE_FLTINV: return "a Float Invalid Operation";
        case FPE_FLTSUB: return "a Array Bounds Exceeded";
        default: break;
        }
        break;
    default:
        break;
    }
    return "an Unknown exception type";
}

std::uint32_t CrashExceptionCode(int signal, int code)
{
    return (static_cast<std::uint32_t>(signal) << 16) | (static_cast<std::uint32_t>(code) & 0xFFFF);
}

void WriteErrorLog(int fd, int signal, const siginfo_t* info, const void* context)
{
    const sCrashSetup& s = g_crashSetup;
    [[maybe_unused]] const ssize_t bom = write(fd, "\xFF\xFE", 2);

    const std::uint64_t ip = ContextIp(context);
    const sMapEntry* where = FindMapEntry(ip);
    const char* module = where && where->path[0] == '/' ? GetFilePart(where->path) : "Unknown";
    unsigned long long cs = 0;
#if defined(__x86_64__)
    cs = static_cast<unsigned long long>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_CSGSFS]) & 0xFFFF;
#endif
    CrashLogPrintf(fd, "%s (MD5 :%s)\r\n caused %s (0x%08x) \r\nin module %s at %04llx:%016llx.\r\n\r\n", s.programPath,
                   CrashProgramDigest(), CrashExceptionText(signal, info->si_code), CrashExceptionCode(signal, info->si_code), module,
                   cs, static_cast<unsigned long long>(ip));
    CrashLogPrintf(fd, "Exception handler called in %s.\r\n", s.programPath);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char timeText[64];
    FormatFileTimeText(timeText, sizeof timeText, now.tv_sec, s.utcOffset);
    CrashLogPrintf(fd, "Error occurred at %s.\r\n", timeText);
    CrashLogPrintf(fd, "%s, run by %s.\r\n", s.programPath, s.userName);
    CrashLogPrintf(fd, "Operating system:  %s\r\n", s.systemText);
    CrashLogPrintf(fd, "%ld processor(s), type %s.\r\n", s.processors, s.machine);
    WriteMemoryLines(fd);

    if (IsSentSignal(info->si_code))
        CrashLogPrintf(fd, "Signal %d was sent by process %d (user %d).\r\n", signal, static_cast<int>(info->si_pid),
                       static_cast<int>(info->si_uid));
    else if (signal == SIGSEGV || signal == SIGBUS)
        CrashLogPrintf(fd, "%s location %016llx caused an access violation.\r\n",
                       IsWriteFault(context) ? "Write to" : "Read from",
                       static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(info->si_addr)));

    WriteContext(fd, context);

    CrashLogPrintf(fd, "\r\nBytes at CS:EIP:\r\n");
    for (int i = 0; i < CODE_BYTES; ++i) {
        unsigned char byte = 0;
        if (ReadOwnMemory(ip + static_cast<std::uint64_t>(i), &byte, 1) == 1)
            CrashLogPrintf(fd, "%02x ", byte);
        else
            CrashLogPrintf(fd, "?? ");
    }

    DumpStack(fd, ContextSp(context));
    DumpModuleList(fd);
    CrashLogPrintf(fd, "\r\n===== [end of %s] =====\r\n", "ERRORLOG.TXT");
    CrashLogFlush(fd);
}

void DumpStack(int fd, std::uint64_t sp)
{
    CrashLogPrintf(fd, "\r\n\r\nStack:\r\n");
    const sMapEntry* region = FindMapEntry(sp);
    std::uint64_t end = region ? region->end : sp;
    if (end - sp > STACK_DUMP_MAX)
        end = sp + STACK_DUMP_MAX;
    for (std::uint64_t line = sp; line < end; line += WORDS_PER_LINE * 8) {
        CrashLogPrintf(fd, "0x%016llx: ", static_cast<unsigned long long>(line));
        for (int w = 0; w < WORDS_PER_LINE; ++w) {
            const std::uint64_t at = line + static_cast<std::uint64_t>(w) * 8;
            std::uint64_t word = 0;
            if (at >= end)
                CrashLogPrintf(fd, "                 ");
            else if (ReadOwnMemory(at, &word, 8) == 8)
                CrashLogPrintf(fd, "%016llx ", static_cast<unsigned long long>(word));
            else
                CrashLogPrintf(fd, "???????????????? ");
        }
        CrashLogPrintf(fd, "\r\n");
    }
    CrashLogPrintf(fd, "\r\n");
}

void DumpModuleList(int fd)
{
    // A module is a run of adjacent mappings of one file, from the one at file offset 0.
    int number = 1;
    const int count = GetMapCount();
    for (int i = 0; i < count; ++i) {
        const sMapEntry& first = GetMapEntry(i);
        if (first.path[0] != '/' || first.offset != 0)
            continue;
        std::uint64_t end = first.end;
        for (int k = i + 1; k < count && std::strcmp(GetMapEntry(k).path, first.path) == 0; ++k)
            end = GetMapEntry(k).end;
        WriteModuleEntry(fd, number++, first.path, first.start, end);
    }
}
