#pragma once
// Everything the crash handler needs, prepared when it is installed: a handler may not
// allocate, lock or call most library functions, so texts and paths wait here as C strings.
#include <climits>
#include <cstddef>

struct sCrashSetup
{
    char folder[PATH_MAX];      // the settings folder, where each crash makes its own
    char crashFolder[PATH_MAX]; // the folder this crash made, filled by the handler
    char programPath[PATH_MAX];
    char reportProgram[PATH_MAX];
    char md5[40];               // 32 hex digits, or "(unknown)"; see CrashProgramDigest
    char userName[256];         // "Unknown" when it could not be read
    char systemText[512];       // distribution, kernel and machine
    char machine[64];
    long processors = 0;
    long utcOffset = 0;         // seconds east of UTC at installation
    // Version texts of our own program, for its entry of the module list.
    char company[128];
    char product[128];
    char description[128];
    int fileVersion[4] = {};
    int productVersion[4] = {};
    char* reportArgv[4] = {};   // report program, program file name, crash folder, null
};

// The one setup of the process; filled by InstallCrashHandler.
extern sCrashSetup g_crashSetup;

// The program file's digest for a report. It is worked out on a thread of its own after the
// installation (the file is large, and the start must not wait for it); a crash before it is
// ready waits a few seconds for it, then gives "(unknown)". Async-signal-safe.
const char* CrashProgramDigest();
