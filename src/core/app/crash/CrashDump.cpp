#include "core/app/crash/CrashDump.h"
#include "core/app/crash/CrashContext.h"
#include "core/app/crash/CrashErrorLog.h"
#include "core/app/crash/CrashLog.h"
#include "core/app/crash/CrashMemory.h"
#include "core/app/crash/CrashSetup.h"

#include <cstring>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr std::size_t CODE_BYTES = 16;
unsigned char g_stackCopy[STACK_DUMP_MAX];

void WriteRecordHeader(int fd, eCrashDumpRecord type, std::size_t length)
{
    const std::uint32_t header[2] = {type, static_cast<std::uint32_t>(length)};
    CrashWriteAll(fd, header, sizeof header);
}

// A record of an address followed by the memory there; unreadable words stay zero.
void WriteMemoryRecord(int fd, eCrashDumpRecord type, std::uint64_t address, unsigned char* buffer, std::size_t length)
{
    std::memset(buffer, 0, length);
    for (std::size_t at = 0; at < length;) {
        const std::size_t piece = length - at < 8 ? length - at : 8;
        ReadOwnMemory(address + at, buffer + at, piece);
        at += piece;
    }
    WriteRecordHeader(fd, type, sizeof address + length);
    CrashWriteAll(fd, &address, sizeof address);
    CrashWriteAll(fd, buffer, length);
}

} // namespace

void WriteCrashDump(int fd, int signal, const siginfo_t* info, const void* context)
{
    CrashWriteAll(fd, CRASH_DUMP_MAGIC, sizeof CRASH_DUMP_MAGIC);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int32_t head[5] = {signal, info->si_code, info->si_errno, static_cast<std::int32_t>(getpid()),
                                  static_cast<std::int32_t>(syscall(SYS_gettid))};
    const std::uint64_t tail[2] = {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(info->si_addr)),
                                   static_cast<std::uint64_t>(now.tv_sec)};
    WriteRecordHeader(fd, DUMP_SIGNAL, sizeof head + sizeof tail);
    CrashWriteAll(fd, head, sizeof head);
    CrashWriteAll(fd, tail, sizeof tail);

#if defined(__x86_64__)
    const auto& gregs = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
    WriteRecordHeader(fd, DUMP_REGISTERS, sizeof gregs);
    CrashWriteAll(fd, gregs, sizeof gregs);
#endif

    unsigned char code[CODE_BYTES];
    WriteMemoryRecord(fd, DUMP_CODE, ContextIp(context), code, sizeof code);

    const std::uint64_t sp = ContextSp(context);
    const sMapEntry* region = FindMapEntry(sp);
    std::uint64_t stackLength = region ? region->end - sp : 0;
    if (stackLength > STACK_DUMP_MAX)
        stackLength = STACK_DUMP_MAX;
    WriteMemoryRecord(fd, DUMP_STACK, sp, g_stackCopy, stackLength);

    std::size_t mapsLength = 0;
    const char* maps = GetMapsText(mapsLength);
    WriteRecordHeader(fd, DUMP_MAPS, mapsLength);
    CrashWriteAll(fd, maps, mapsLength);

    const std::size_t pathLength = std::strlen(g_crashSetup.programPath) + 1;
    const char* digest = CrashProgramDigest();
    const std::size_t md5Length = std::strlen(digest) + 1;
    WriteRecordHeader(fd, DUMP_PROGRAM, pathLength + md5Length);
    CrashWriteAll(fd, g_crashSetup.programPath, pathLength);
    CrashWriteAll(fd, digest, md5Length);
}
